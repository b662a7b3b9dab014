// The ending: a slide show on black after a finished run (a credits title, five
// pictures with their credits, a closing pair), each step faded in, held and
// faded out, then back to the title's logo. It takes no input.
#pragma once

// One frame of the ending; runs in every iteration of Scene::Ending, and in the
// iteration in which the run has just finished.
void UpdateEnding();

// The whole picture of Scene::Ending, by endingStep at endingAlpha.
void DrawEnding();
