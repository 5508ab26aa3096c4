// The game's sound effects, each synthesised to sound like what it names.
#pragma once

#include <vector>

#include "audio/Synth.h"

struct TEffect {
  const char* FFile;  // name under sound/, exactly as the game asks for it
  Signal (*FMake)();  // synthesis at kEffectRate, before levelling
  double FLoudness;   // loudest 50 ms RMS allowed: keeps frequent, quiet sounds in their place
};

// Events of the game and the menus: menu blip, fanfare, game over, the ship, the clock warning.
Signal MenuChange();
Signal LevelComplete();
Signal GameOver();
Signal UfoArrival();
Signal OutOfTime();

// Things the hero and the creatures do or pick up.
Signal Money();
Signal AllStop();
Signal Drinking();
Signal BalloonPop();
Signal Step();
Signal HeroJump();
Signal HeroDie();
Signal Shoot();
Signal Eating();
Signal EnemyDie();
Signal DiamondDown();

const std::vector<TEffect>& EffectList();
