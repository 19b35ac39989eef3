#pragma once
// The tap-smash game's saved numbers (games played, best score) and the component that
// creates their keys on a fresh install. The store never creates a key itself: until
// the initializer has run, reads give 0 and writes are refused with an error line.

#include "platform/core/component.h"

namespace tapsmash {

class SmashPrefsStore {
public:
    static int GetGamesPlayed();
    static void AddGamesPlayed(int n);
    static int GetHighScore();
    static void SetHighScore(int value);
};

class SmashPrefsInitializer : public platform::Component {
protected:
    void awake() override;
};

}  // namespace tapsmash
