/*
 * Keeps one card's picture, its face-up flag and its private card and place records in step.
 * Creation copies the records it is given, so later changes to the caller's do not show here.
 * Turning a card also writes through to the live board, which is held as a plain pointer: the
 * owner must call detachBoard before that board goes away.
 */
#include "table/ImgInfo.h"

#include "rules/BoardEdit.h"
#include "rules/PosInfo.h"

#include <cstdio>

// Both the tint and the mark: isDimmed compares the picture's colour with this exact value, so
// dimming with another shade would go unnoticed.
const engine::Color3B ImgInfo::kDimmed{200, 200, 200};

engine::RefPtr<ImgInfo> ImgInfo::createWithImgInfo(const CardInfo* card, const PosData* pos, bool flip,
                                                   PosInfo* board, engine::Vec2 at)
{
    engine::RefPtr<ImgInfo> node(new ImgInfo());
    if (!node->initWithImgInfo(card, pos, flip, board, at))
        return nullptr;
    return node;
}

bool ImgInfo::initWithImgInfo(const CardInfo* card, const PosData* pos, bool flip, PosInfo* board,
                              engine::Vec2 at)
{
    // A null card is refused, while pos goes to setPosData as it is. The picture follows flip, not
    // the card's own open flag.
    if (!card)
        return false;
    m_CCardInfo = CardInfo::create();
    m_CCardInfo->setCardInfo(card);
    m_CPosIdx = PosData::create();
    m_CPosIdx->setPosData(pos);
    m_bFlip = flip;
    m_pBoard = board;
    m_CCardImg = engine::Sprite::create(flip ? faceImage(card->m_nColor, card->m_nNumber) : kBackImage);
    if (!m_CCardImg)
        return false;
    m_CCardImg->setPosition(at);
    addChild(m_CCardImg);
    return true;
}

// Colour 2 and number 11 give "card/card_2_11.png".
std::string ImgInfo::faceImage(int color, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, "card/card_%d_%d.png", color, number);
    return name;
}

void ImgInfo::setFlipImg(bool flip)
{
    // Without a change of side the picture is not reloaded and the board is not written.
    if (flip == m_bFlip)
        return;
    m_CCardImg->setTexture(flip ? faceImage(m_CCardInfo->m_nColor, m_CCardInfo->m_nNumber) : kBackImage);
    m_CCardInfo->m_bOpen = flip;
    m_bFlip = flip;
    // The board is written for column cards alone, and only if the slot still holds this very
    // card; by now the slot may belong to another one, whose open flag must not change.
    if (m_pBoard && m_CPosIdx->m_tPosKind == ePosData_Field) {
        CardInfo* onBoard = BoardEdit::cardAt(*m_pBoard, m_CPosIdx.get());
        if (onBoard && onBoard->m_nIdxNumber == m_CCardInfo->m_nIdxNumber)
            onBoard->m_bOpen = flip;
    }
}

// Sets the flag directly instead of calling setFlipImg, so the live board is left untouched.
void ImgInfo::resetImgInfo(engine::Vec2 emptyPoint)
{
    m_CCardInfo->setCardInfoZero();
    m_CPosIdx->setPosInfoZero();
    m_bFlip = false;
    m_CCardImg->setTexture(kBackImage);
    m_CCardImg->setPosition(emptyPoint);
}

// Compares colour and number, so two cards with the same face are equal. Use m_nIdxNumber to tell
// them apart.
bool ImgInfo::isEqualCardInfo(const CardInfo* card) const
{
    return card && card->m_nColor == m_CCardInfo->m_nColor && card->m_nNumber == m_CCardInfo->m_nNumber;
}

bool ImgInfo::isEqualCardPos(const PosData* pos) const
{
    return pos && m_CPosIdx->isEqualInfo(pos);
}

engine::Vec2 ImgInfo::getCardPos() const
{
    return m_CCardImg->getPosition();
}

bool ImgInfo::isDimmed() const
{
    return m_bFlip && m_CCardImg->getColor() == kDimmed;
}

// Any action on the picture counts, a delay before the move included.
bool ImgInfo::isMoving() const
{
    return m_CCardImg->getNumberOfRunningActions() > 0;
}
