// The crime level on the hub. Minimal for now: the police feature adds the stars and the siren.
#include "core/GUIControls.h"

void GUIControls::SetCrimeLevel(int Level, bool PlaySound) {
    (void)PlaySound;
    CrimeLevel = Level;
}
