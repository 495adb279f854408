#pragma once
// Taps on world objects: the object sets its tap flag when the pointer is pressed on its collider
// (that report arrives before the frame step); its frame step then asks ConsumeTap.

#include "platform/Ref.h"

namespace vantor {

class Component;
class GameObject;

// True when the primary pointer button went down this frame, `isMe` is set and the pointer is not
// over an interface element, and no tool holds the world's taps (UiSystem::worldTapsHeld, while a
// placement runs). Every press clears `isMe`, whether it opened anything or not. A
// worker picked by the press (WorkerUnderPress) takes it: its own ConsumeTap is true and every
// other object's false.
bool ConsumeTap(const Component& self, bool& isMe);

// Plays a sound cue through the scene's audio controller, if there is one.
void PlayCue(int cue);

// Plays `cue`, then shows or hides `panel` (when it exists): a dialog's open and close buttons.
void ShowPanelWithCue(const Ref<GameObject>& panel, bool shown, int cue);

}  // namespace vantor
