/*
 * Picks the lost-position question in the player's language and wraps it in a yes/no notice that
 * runs the given callback on Yes.
 */
#include "table/LostLineNotice.h"

#include "records/hGameControl.h"

namespace {

// en, ko, ja, zh-Hant, es, ru, pt, de, fr, zh-Hans, it, th, id, vi, hi, tr: the localized messages' order.
const char* const kTexts[kNationLanguageCount] = {
    "No winning line from here — undo?",
    "여기서는 이길 수 있는 길이 없습니다 — 되돌릴까요?",
    "ここから勝てる手順はありません — 元に戻しますか？",
    "從這裡已無法獲勝 — 要復原嗎？",
    "No hay jugada ganadora desde aquí — ¿deshacer?",
    "Отсюда выигрыша нет — отменить ход?",
    "Não há jogada vencedora a partir daqui — desfazer?",
    "Von hier aus gibt es keinen Weg zum Sieg — rückgängig machen?",
    "Plus aucune façon de gagner d'ici — annuler ?",
    "从这里已无法获胜 — 要撤销吗？",
    "Da qui non c'è modo di vincere — annullare?",
    "จากตรงนี้ไม่มีทางชนะแล้ว — ย้อนกลับไหม?",
    "Tidak ada jalan menang dari sini — urungkan?",
    "Từ đây không còn cách thắng — hoàn tác?",
    "यहाँ से जीत का कोई रास्ता नहीं — पूर्ववत करें?",
    "Buradan kazanmanın yolu yok — geri alınsın mı?",
};

} // namespace

// Any index outside the table, such as -1, falls back to entry 0. The returned text is a static
// literal, so callers need not copy or free it.
const char* LostLineNotice::text(int languageIndex)
{
    if (languageIndex < 0 || languageIndex >= kNationLanguageCount)
        languageIndex = 0;
    return kTexts[languageIndex];
}

// The language is read once, when the notice is made. The callback moves into the notice's handler
// and is called there without a check, so it must not be empty; No does nothing.
engine::RefPtr<NoticeLayer> LostLineNotice::create(std::function<void()> undo)
{
    return NoticeLayer::createWithQuestion(text(hGameControl::languageIndex()), [undo = std::move(undo)](bool yes) {
        if (yes)
            undo();
    });
}
