/*
 * Charges one action, keeping the move count and score within their limits.
 */
#include "rules/ScoreRules.h"

void ScoreRules::chargeMove(int& moves, int& score)
{
    moves = countUp(moves);
    score = floor(score - kMoveCost);
}
