// The demo itself: one fixed sequence of title cards, scene set-ups, scene numbers, messages and
// transitions, ending with the credits roll.
#pragma once

void RunScript();
