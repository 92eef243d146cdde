// A faint fixed grain over the keyboard, as a photograph has: flat fills would
// look drawn. It depends only on a pixel's place, so two pictures that differ
// in one character still differ only there.
#pragma once

#include "image.h"
#include "keyboard_geometry.h"

void AddPhotoGrain(Image& image, const Rect& area);
