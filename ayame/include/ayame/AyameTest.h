// For programs that link libAyame.so directly (its tests and benchmark): the four
// exports as plain declarations, and the library's test seam. The game never
// includes this header; it binds the exports by name (see Ayame.h).
//
// Test seam: AyameTest_UseCaptureOutput(rate) before Ayame_Initialize makes the
// library open no device; instead AyameTest_ReadOutput mixes the next frames, exactly
// as the device callback would, into the caller's buffer. The gate (HoldWorkers)
// parks every worker just before its next decoding step, so a test can call the
// instance operations while the worker is busy.
#pragma once
#include <cstdint>

#include "ayame/Ayame.h"

extern "C" {

uint8_t Ayame_Initialize(void* window, void* sharedOutput, void* allocate, void* deallocate);
void Ayame_Uninitialize();
AyameInstance* Ayame_CreateInstanceFromFile(const char* path, int32_t keepPlayingInBackground);
const char* Ayame_GetLastError();

// rate > 0: the next Initialize mixes into the capture buffer at that rate (frames a
// second) instead of opening a device; 0: the next Initialize opens a device again.
void AyameTest_UseCaptureOutput(int rate);
// The rate the output runs at (the device's, or the capture rate); 0 before Initialize.
int AyameTest_OutputRate();
// Capture output only: waits until every worker has taken its queued requests and
// buffered what it can of the next frames (giving up after ten seconds), then mixes
// frames stereo frames (interleaved left, right floats) into out. Returns the frames
// mixed; 0 when the output is not the capture buffer.
int AyameTest_ReadOutput(float* out, int frames);
// 1 closes the gate before every worker's next decoding step, 0 opens it.
void AyameTest_HoldWorkers(int hold);
// Workers now waiting at the closed gate.
int AyameTest_HeldWorkers();
// Instances created and not yet freed; worker threads started and not yet joined.
int AyameTest_InstanceCount();
int AyameTest_WorkerCount();

}  // extern "C"
