#pragma once
// Keys of the localized messages. Values without text: 1, 4, 5, 6, 8, 10, 12 and above 20.
enum _nationWord {
    eNationWord_exit = 0,
    eNationWord_notHint = 2,
    eNationWord_dontMove = 3,
    eNationWord_enemyWaiting = 7,
    eNationWord_enemyExit = 9,
    eNationWord_multiInvited = 11,
    eNationWord_review = 13,
    eNationWord_rematch = 14,
    eNationWord_continueGame = 15,
    eNationWord_spaceDeckNotMove = 16,
    eNationWord_giveupNowGame = 17,
    eNationWord_giveupNowGame2 = 18,
    eNationWord_giveupRetry = 19,
    eNationWord_giveupNewGame = 20,
};

// Languages in the host's index order; an index outside 0..15 reads as English.
constexpr int kNationLanguageCount = 16;
