// The demo's sequence: title cards, the logo's entry, then the scenes, each prepared by its
// set-up, selected by SceneNumber and kept running by the messages that scroll while it lasts,
// with transitions between them, and the credits roll at the end. Transitions and set-ups come
// after a message with the gap, so the strip is blank when they run; the one exception,
// RainbowSetup, leaves the strip alone, and the line of steps 26 and 27 goes on in 30 and 31.
#include "driver/script.h"

#include "driver/credits.h"
#include "driver/scroller.h"
#include "driver/title_cards.h"
#include "scenes/crossfade.h"
#include "scenes/lines.h"
#include "scenes/logo.h"
#include "scenes/rainbow.h"
#include "scenes/rotation.h"
#include "scenes/shared.h"
#include "scenes/static_screen.h"
#include "scenes/transitions.h"

const std::array<ScriptMessage, 26> ScriptMessages{{
    {7, "Hello everybody...", false},
    {8, " Welcome to this demo, called - QUENTARIBOL -", true},
    {11, "It was made by Ildrevanmoskaret, codename...", true},
    {12, "MORLINDRAKE !!!", true},
    {13, "I just made this to demonstrate the potencial of palettes.", false},
    {14, " Almost everything you see here is made by the use of palletes...", true},
    {15, "Enjoy it...", true},
    {16, "Ok... Notice I said 'Almost everything'.", false},
    {17, " I know this has some other routines...", true},
    {21, "I don't know how this effect is called, but it just looks good", false},
    {22, " because of the palette rotation...", true},
    {26, "This demo was supposed to have some music in it, and some pallete driven", false},
    {27, " VU-meters, but I don't have a Soundblaster, so I don't have a soundsystem", false},
    {30, " made by me... And I don't like using other people's code, so you have to", false},
    {31, " be happy with a silent demo...", true},
    {35, "This one scales 10 in the puck-o-meter scale...", true},
    {36, "I know I shouldn't call this thing a demo, because it lacks effects, but", false},
    {37, " I do it anyways... ", true},
    {41, "Do you like this effect ?        ", false},
    {42, "It is called a crossfade... Neat, isn't it ?!", true},
    {43, "Yep... All done with palettes...", true},
    {47, "This is a static screen...            Not too impressive, is it ?", true},
    {49, "This is better, isn't it ?!", true},
    {50, "This demo was made for my electronic magazine, called 'Skarnet'...", true},
    {52, "We are almost reaching the end... I know this demo wasn't that impressive,", false},
    {53, " but it's idea was to show off some palette effects...", true},
}};

namespace {

void scroll_step(int step) {
  for (const ScriptMessage& message : ScriptMessages) {
    if (message.step == step) ScrollMessage(message.text, message.gap);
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
  scroll_step(7);
  scroll_step(8);

  LinesInit();
  SceneNumber = 3;
  scroll_step(11);
  scroll_step(12);
  scroll_step(13);
  scroll_step(14);
  scroll_step(15);
  scroll_step(16);
  scroll_step(17);
  ShutterWipe();

  DiamondInit();
  SceneNumber = 4;
  scroll_step(21);
  scroll_step(22);
  FadeOutScene();

  PictureOneSetup();
  SceneNumber = 5;
  scroll_step(26);
  scroll_step(27);

  RainbowSetup();
  SceneNumber = 7;
  scroll_step(30);
  scroll_step(31);
  FadeOutScene();

  PictureTwoSetup();
  SceneNumber = 6;
  scroll_step(35);
  scroll_step(36);
  scroll_step(37);
  FadeOutScene();

  CrossfadeSetup();
  SceneNumber = 8;
  scroll_step(41);
  scroll_step(42);
  scroll_step(43);
  RowWipe();

  StaticSetup();
  SceneNumber = 9;
  scroll_step(47);
  SceneNumber = 10;
  scroll_step(49);
  scroll_step(50);
  SceneNumber = 11;  // StaticStep moves on to scene 12 by itself
  scroll_step(52);
  scroll_step(53);
  ColumnWipe();

  CreditsSetup();
  RollCredits();
}
