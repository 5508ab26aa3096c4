// The parts of the UI art, each in its own source file; GenerateUiArt runs them in order.
#pragma once

#include <string>

#include "Output.h"

void GenerateFont(Output& out);           // data/_font/Comic Sans MS.wid
void GenerateMenuLabels(Output& out);     // data/MainMenu.dat
void GenerateForms(Output& out);          // data/Forms.dat
void GenerateHelpPages(Output& out);      // data/over1.png .. over7.png
void GenerateScreens(Output& out);        // loading, game over, level complete, pause
void GeneratePromo(Output& out);          // wdata/config.ini and its pictures
void GeneratePromoPictures(Output& out);  // the pictures of the closing screen alone
void GenerateLinks(Output& out);          // the link files beside the program
void GenerateTellAFriend(Output& out);    // the link file of the letter to a friend alone
std::string HomePageAddress();            // the game's home page on the default score server

// Pixels per world unit of pictures drawn at twice their on-screen size.
constexpr double kSharpPixelsPerUnit = 50.0;
