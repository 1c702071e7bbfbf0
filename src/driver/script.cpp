// The demo's sequence: title cards, the logo's entry, then the scenes, each prepared by its
// set-up, selected by SceneNumber and kept running by the messages that scroll while it lasts,
// with transitions between them, and the credits roll at the end. Transitions and set-ups come
// after a message with the gap, so the strip is blank when they run; the one exception,
// RainbowSetup, leaves the strip alone, and the line that began in scene 5 goes on in scene 7.
#include "driver/script.h"

#include "driver/credits.h"
#include "driver/scroller.h"
#include "driver/title_cards.h"
#include "scenes/crossfade.h"
#include "scenes/lines.h"
#include "scenes/logo.h"
#include "scenes/program_state.h"
#include "scenes/rainbow.h"
#include "scenes/rotation.h"
#include "scenes/static_screen.h"
#include "scenes/transitions.h"

const std::array<ScriptMessage, 26> ScriptMessages{{
    {1, "Hello everybody...", false},
    {1, " Welcome to this demo, called - QUENTARIBOL -", true},
    {3, "It was made by Ildrevanmoskaret, codename...", true},
    {3, "MORLINDRAKE !!!", true},
    {3, "I just made this to demonstrate the potencial of palettes.", false},
    {3, " Almost everything you see here is made by the use of palletes...", true},
    {3, "Enjoy it...", true},
    {3, "Ok... Notice I said 'Almost everything'.", false},
    {3, " I know this has some other routines...", true},
    {4, "I don't know how this effect is called, but it just looks good", false},
    {4, " because of the palette rotation...", true},
    {5, "This demo was supposed to have some music in it, and some pallete driven", false},
    {5, " VU-meters, but I don't have a Soundblaster, so I don't have a soundsystem", false},
    {7, " made by me... And I don't like using other people's code, so you have to", false},
    {7, " be happy with a silent demo...", true},
    {6, "This one scales 10 in the puck-o-meter scale...", true},
    {6, "I know I shouldn't call this thing a demo, because it lacks effects, but", false},
    {6, " I do it anyways... ", true},
    {8, "Do you like this effect ?        ", false},
    {8, "It is called a crossfade... Neat, isn't it ?!", true},
    {8, "Yep... All done with palettes...", true},
    {9, "This is a static screen...            Not too impressive, is it ?", true},
    {10, "This is better, isn't it ?!", true},
    {10, "This demo was made for my electronic magazine, called 'Skarnet'...", true},
    {11, "We are almost reaching the end... I know this demo wasn't that impressive,", false},
    {11, " but it's idea was to show off some palette effects...", true},
}};

namespace {

void scroll_messages_of_scene(std::uint8_t scene) {
  for (const ScriptMessage& message : ScriptMessages) {
    if (message.scene == scene) ScrollMessage(message.text, message.gap);
  }
}

}  // namespace

void RunScript() {
  TitleCard("Morlindrake presents");
  TitleCard("A Morlindrake production");
  TitleCardHold("Concept, design, graphics and coding");
  TitleCardGlow("by Morlindrake");

  LogoEnter();
  SceneNumber = 1;  // LogoRiseStep moves on to scene 2 by itself
  scroll_messages_of_scene(1);

  LinesInit();
  SceneNumber = 3;
  scroll_messages_of_scene(3);
  ShutterWipe();

  DiamondInit();
  SceneNumber = 4;
  scroll_messages_of_scene(4);
  FadeOutScene();

  PictureOneSetup();
  SceneNumber = 5;
  scroll_messages_of_scene(5);

  RainbowSetup();
  SceneNumber = 7;
  scroll_messages_of_scene(7);
  FadeOutScene();

  PictureTwoSetup();
  SceneNumber = 6;
  scroll_messages_of_scene(6);
  FadeOutScene();

  CrossfadeSetup();
  SceneNumber = 8;
  scroll_messages_of_scene(8);
  RowWipe();

  StaticSetup();
  SceneNumber = 9;
  scroll_messages_of_scene(9);
  SceneNumber = 10;
  scroll_messages_of_scene(10);
  SceneNumber = 11;  // StaticStep moves on to scene 12 by itself
  scroll_messages_of_scene(11);
  ColumnWipe();

  CreditsSetup();
  RollCredits();
}
