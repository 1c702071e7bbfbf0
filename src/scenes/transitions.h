// The transitions between scenes: the shutter, the fade-out that keeps the scene animating, and
// the row and column wipes.
#pragma once

void ShutterWipe();
void FadeOutScene();
void RowWipe();
void ColumnWipe();

// The painting halves of RowWipe and ColumnWipe, before they clear the display again: rows in
// colours 1 to 10 in turn, columns in colours 1 to 15. Apart so that tests can look at them.
void PaintWipeRows();
void PaintWipeColumns();
