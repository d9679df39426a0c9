#pragma once
#include "game/core/Currency.h"
#include "game/core/Signals.h"

namespace game {

// What the rules of one battle scene announce. The game manager owns the set; it, its wallet and
// rewards, the turret and the spawner raise them where the rules say the moment has come, and the
// scene builders connect the views and the platform pieces to them (DESIGN.md says who listens to
// what). Listeners run in the order they connected, inside the raising operation, so a view
// called through a signal is called at the point of the rules where it always was.
struct GameSignals {
    // ---- The scene's start-up (the game manager's first frame), in this order ----
    // LoadData: the revive refill countdown starts again from these seconds (it is not saved).
    Signal<float> reviveCountdown;
    // LoadData has read the saved values; the tutorial view reads its step flags.
    Signal<> progressLoaded;
    // The start-up reached the views: their texts, home shown, the wallet on the counters, the
    // settings button hidden.
    Signal<> started;
    // The game reached the moment of a tutorial step: 1 at start-up (the first step, or the tab
    // bar), 3 on the way home. The tutorial shows the step while its flag is 0.
    Signal<int> tutorialStep;

    // ---- A battle ----
    // InitGame has begun a battle (the state is PLAYING) and has not set it up yet.
    Signal<> battleStarted;
    // InitGame has set up the turret, the allies and the waves: the battle screen and its board
    // are set up for them and the settings button shows.
    Signal<> battleReady;
    // The turret's hit points and their maximum, when they are loaded and whenever they change.
    Signal<float, float> turretHitPointsChanged;
    // The wave number to show (from 1), and the share of the wave's enemies spawned so far.
    Signal<int> waveAdvanced;
    Signal<float> waveProgressed;
    // A second after the turret fell with revives left, while the fall still stands.
    Signal<> turretFell;
    // A second after the battle was lost with no revive left, or won: the result is due.
    Signal<> battleEnded;
    // The game manager set the time scale (the speed button, the way home).
    Signal<> speedChanged;
    // BackToHome has gone home: home and its tab bar show, the battle's screens hide.
    Signal<> returnedHome;

    // ---- The wallet and the save points ----
    // Every change of a currency, with its new value, the change and why.
    Signal<const CurrencyChange&> currencyChanged;
    // A change that lands later (MoreGold's gold, a second of game time on): the value it will
    // bring, the change and why, when it is promised; currencyChanged follows when it lands.
    Signal<const CurrencyChange&> currencyOnItsWay;
    // SaveAllData's last step: what views keep of their own is saved (the idle seconds).
    Signal<> savePoint;

    // ---- The frame and the keys ----
    // The game manager's per-frame hook begins, before the keys (the game center's exit answer).
    Signal<> update;
    // The back key (Escape), after its save: the platform's exit dialog.
    Signal<> backKey;
};

}  // namespace game
