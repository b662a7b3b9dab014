// A unit in a folder that the order of game/'s folders does not list.
