#pragma once
// The sprite of one card on the table, bound to its card and its place. The node itself stays at the
// table's origin; its only child, the picture, is what moves, turns and is hit-tested.
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "rules/CardInfo.h"
#include "rules/PosData.h"

#include <string>

class PosInfo;

class ImgInfo : public engine::Node {
public:
    static constexpr const char* kBackImage = "card/card.png";
    static const engine::Color3B kDimmed; // (200, 200, 200): face up but outside the movable top run

    // `board` is the table's live board (kept in step when a column card turns); `at` is where the sprite
    // starts, the screen point of `pos`.
    static engine::RefPtr<ImgInfo> createWithImgInfo(const CardInfo* card, const PosData* pos, bool flip,
                                                     PosInfo* board, engine::Vec2 at);
    bool initWithImgInfo(const CardInfo* card, const PosData* pos, bool flip, PosInfo* board, engine::Vec2 at);

    const char* typeName() const override { return "ImgInfo"; }

    static std::string faceImage(int color, int number); // "card/card_%d_%d.png"

    void setFlipImg(bool flip);
    void resetImgInfo(engine::Vec2 emptyPoint);
    bool isEqualCardInfo(const CardInfo* card) const;
    bool isEqualCardPos(const PosData* pos) const;
    engine::Vec2 getCardPos() const;
    bool isDimmed() const;
    bool isMoving() const;
    void detachBoard() { m_pBoard = nullptr; }

    engine::RefPtr<CardInfo> m_CCardInfo; // own copy
    engine::RefPtr<PosData> m_CPosIdx;    // own copy
    bool m_bFlip = false;
    engine::RefPtr<engine::Sprite> m_CCardImg;

private:
    ImgInfo() = default;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

    PosInfo* m_pBoard = nullptr;
};
