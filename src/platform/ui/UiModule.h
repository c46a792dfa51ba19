#pragma once
// The UI module's start-up registration: its component types (Canvas, RectTransform, Image,
// Text, Button). The app draws a scene's UI with UiDraw (platform/ui/UiDraw.h) after the 3D pass;
// layout and buttons run by themselves in every scene that holds a Canvas.
void RegisterUiComponents();
