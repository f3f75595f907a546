#include "rules/ScoreRules.h"

void ScoreRules::chargeMove(int& moves, int& score)
{
    ++moves;
    score = floor(score - kMoveCost);
}
