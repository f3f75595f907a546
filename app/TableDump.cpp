/*
 * Describes the game table as one JSON object: the counters of the game, the rows of cards on its
 * board, and what the screen shows, such as dimmed cards, moving sprites and open popups. Without
 * a table the result is null instead of an object. The board supplies the cards, and the table
 * scene is then asked for the image that belongs to each field card.
 */
#include "app/TableDump.h"

#include "records/hGameControl.h"
#include "screens/ResultLayer.h"
#include "table/SpiderGameScene.h"

namespace {

Json::Value rowDump(const CardRowInfo* row)
{
    Json::Value cards(Json::arrayValue);
    // A missing row gives an empty array, so it keeps its place in the list and looks the same as
    // a row without cards.
    if (!row)
        return cards;
    for (const auto& card : row->m_aCardInfo) {
        // A card is an array without keys, so readers depend on this order of the four values.
        Json::Value c(Json::arrayValue);
        c.append(card->m_nIdxNumber);
        c.append(card->m_nColor);
        c.append(card->m_nNumber);
        c.append(card->m_bOpen);
        cards.append(c);
    }
    return cards;
}

Json::Value rowsDump(const std::vector<engine::RefPtr<CardRowInfo>>& rows)
{
    Json::Value out(Json::arrayValue);
    for (const auto& row : rows)
        out.append(rowDump(row.get()));
    return out;
}

} // namespace

Json::Value tableDump()
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!table)
        return Json::Value();
    const GameState& game = table->gameState();
    Json::Value out(Json::objectValue);
    out["gameOrder"] = static_cast<int>(game.order);
    out["gameLv"] = game.level;
    out["playTime"] = game.seconds;
    out["moves"] = game.moves;
    out["score"] = game.score;
    out["multiMe"] = table->m_nMultiMyPnt;
    out["multiEnemy"] = table->m_nMultiEnemyPnt;

    const PosInfo& board = *game.board;
    Json::Value field(Json::arrayValue);
    Json::Value dimmed(Json::arrayValue);
    Json::Value shortSpacing(Json::arrayValue);
    // The flags follow the same columns and cards as "field", so dimmed[2][5] belongs to the card
    // at field[2][5]. A card without an image gets false, which keeps the two in step.
    for (const auto& column : board.m_CFieldCell) {
        field.append(rowDump(column.get()));
        Json::Value flags(Json::arrayValue);
        for (const auto& card : column->m_aCardInfo) {
            ImgInfo* img = table->imgFor(card->m_nIdxNumber);
            flags.append(img && img->isDimmed());
        }
        dimmed.append(flags);
        shortSpacing.append(column->m_bUnsortShort);
    }
    out["field"] = field;
    out["home"] = rowsDump(board.m_aHomeCell);
    out["deck"] = rowsDump(board.m_aDeckCell);
    out["dimmed"] = dimmed;
    out["unsortShort"] = shortSpacing;
    out["undo"] = static_cast<Json::UInt64>(game.history.size());
    out["hints"] = static_cast<Json::UInt64>(table->hintList().size());
    out["moving"] = table->isAnyCardSpriteMoving();
    Json::Value popups(Json::arrayValue);
    // Only these tags are looked for, and they are listed in this order: with 212 and 1 open the
    // result is [1, 212].
    for (int tag : {0, 1, 2, 210, 212, 213, 214})
        if (table->getChildByTag(tag))
            popups.append(tag);
    out["popups"] = popups;
    // The cast gives null both when no child has the tag and when the child is of another class;
    // multi is then false and result is not read. A result outside a multi game is dumped as null
    // too.
    const auto* result = dynamic_cast<const ResultLayer*>(table->getChildByTag(GameUI::kTagResultPopup));
    const bool multi = result && hGameControl::shareInstance()->m_tNowPlayGameKind == eGameKind_Multi;
    out["multiResult"] = multi ? Json::Value(static_cast<int>(result->m_tGameResult)) : Json::Value();
    out["multiClock"] = game.seconds;
    return out;
}
