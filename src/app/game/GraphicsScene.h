#pragma once

/// A developer scene of squares, pieces, a mesh, a turned sprite and debug lines on the ground colour: enough to
/// check drawing, turning and sharpness by eye. F12 takes a screenshot.
void BuildGraphicsScene();
