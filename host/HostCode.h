#pragma once
// The host protocol in one place: the numbered messages the game sends ("doJniMessage"; scores go with
// "doJniMessageInt") and the letters of the two-byte messages the host sends back (RiceiveGooglePlayMsg).

enum HostCode : int {
    kHostSignIn = 40,          // sidebar sign-in button
    kHostSignOut = 41,         // sidebar sign-out button
    kHostMultiWaiting = 53,    // the race's waiting panel is shown
    kHostMultiScore = 54,      // own score 0..8 after a run completes, or after an undo takes one back
    kHostMultiRematch = 56,    // race result: rematch
    kHostMultiLeave = 57,      // race result: back to the menu; invitation declined
    kHostInviteAccepted = 64,  // invitation accepted, the main menu already current
    kHostMultiTimeout = 66,    // the waiting panel stood 20 s without a start
    kHostLeaderboards = 70,    // show the leaderboards
    kHostAchievements = 71,    // show the achievements
    kHostLeaderboardFirst = 73, // 73..77: a leaderboard's score, board by board
    kHostAchievement = 78,     // an achievement 0..12 is reached
    kHostPopupOpened = 80,     // a popup opens
    kHostPopupClosed = 81,     // a popup closes or has handled its button (1 from the options popup)
    kHostScreenShown = 82,     // the intro ticks, the main menu is built
    kHostMoreGamesShown = 83,  // the more-games screen is built
    kHostFullAd = 84,          // a full-screen advertisement is due
    kHostFacebook = 90,        // open the game's Facebook page
    kHostYouTube = 91,         // open the game's YouTube page
    kHostShare = 92,           // share the game
    kHostMoreGames = 101,      // more games from the store (the in-game catalogue is not ready)
    kHostReview = 102,         // review the game in the store
    kHostInformation = 118,    // the options popup's information page
    kHostIntroShown = 122,     // the intro screen is built
    kHostMenuBack = 123,       // the back key on the main menu
};

// Byte 0 of a message from the host; byte 1 is its parameter (0 where the letter takes none).
enum HostLetter : char {
    kHostLetterAgree = 'a',           // the agreement was accepted
    kHostLetterHold = 'b',            // hold the match
    kHostLetterCloudFile = 'c',       // a cloud snapshot was written: 0 results, 1 settings, 4 none
    kHostLetterInviteWithdrawn = 'd', // the invitation is withdrawn
    kHostLetterMatchLost = 'e',       // the match link is lost
    kHostLetterSignIn = 'g',          // 0 signed out, otherwise signed in
    kHostLetterInvited = 'i',         // a friend invites to a race
    kHostLetterReloadSettings = 'k',  // read the settings file again
    kHostLetterPause = 'o',           // the host covers the game: pause it
    kHostLetterEnemyScore = 'p',      // the opponent's score
    kHostLetterRematch = 'r',         // the opponent wants a rematch
    kHostLetterStart = 's',           // the match starts
    kHostLetterDisconnect = 'u',      // the opponent is gone
    kHostLetterCloudSave = 'v',       // save the records to the cloud
    kHostLetterMatchReady = 'w',      // a match is ready
    kHostLetterClearQueue = 'x',      // forget the queued match messages
    kHostLetterEnemyLeft = 'z',       // the opponent left the match
};
