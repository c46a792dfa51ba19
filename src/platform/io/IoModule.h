#pragma once
// The IO module's start-up registration: the app calls it with the other modules' functions.
// It registers the "template" asset loader (object templates read from assets/templates/).
void RegisterIoComponents();
