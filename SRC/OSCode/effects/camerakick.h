// camerakick.h -- the chase camera's kick when something strikes a racer.
#ifndef CAMERAKICK_H
#define CAMERAKICK_H

// For racer r below 4 whose view follows it: starts the view's pull-back
// (timer 0 -> 0.01); a pull-back under way is left alone.
void PowerKickCamera(int racer);

#endif
