// Exported utilities that need no printer: the file wait, the input block and the link and
// paper switches.
#pragma once

namespace norvane {

class CNorvaneApp;

// Waits for a file to exist: 0 when it does, 1 when iLimitSeconds passed first (a limit of 0
// or less returns 1 without looking). With bNoWait set it returns 0 at once. A null name is a
// parameter error of argument 1. bUnused is accepted and ignored.
int iWaitFile(CNorvaneApp& app, const char* szFile, int iLimitSeconds, int bUnused, int bNoWait);

// Blocking the caller's input means nothing here: does nothing, returns 0.
int iBlockInput(int bBlock);

// Mode 1 sets the paper-control switch, mode 0 clears it, any other value leaves it; 0.
int iSetPaperControl(CNorvaneApp& app, int iMode);

// The link's simplified configuration, from the mode's low byte; 0.
int iSetSimplifiedConfig(int iMode);

// Enable 1 turns the status fix-ups on and hands the four busy-frame limits to the link;
// enable 0 turns them off with limits of 0; any other value changes nothing. 0.
int iSetCommTimeout(CNorvaneApp& app, int iEnable, int iLimit1, int iLimit2, int iLimit3,
                    int iLimit4);

}  // namespace norvane
