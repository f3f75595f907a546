/*
 * Holds the help page's rules text in sixteen languages as one constant table and hands out a page
 * by language index. A page's position in the table is its only link to a language, so the order
 * must stay that of the message tables. The pages state the same rules line by line: ten columns,
 * a 9 on a 10, eight runs to win, one point for an undo. A change to a rule or to the order of the
 * lines therefore has to be made in all sixteen. Some Japanese and Chinese strings carry their own
 * line breaks, so one entry can take more than one row on screen.
 */
#include "app/desktop/HowToPlayText.h"

namespace app {

namespace {

// In the order of the message tables' language index.
const HowToPlayText::Page kPages[HowToPlayText::kLanguageCount] = {
    // 0 English
    {"How to play",
     {"Ten columns. Put a card on one a rank higher: a 9 on a 10, of any suit.",
      "Cards of one suit in order move together as a run.",
      "Click the stock to deal one card onto every column.",
      "A full run of one suit, King down to Ace, leaves the table. Clear eight to win.",
      "An empty column takes any card. The options say whether you may deal while one is empty.",
      "Undo takes back a step; like every move and deal, it costs a point."}},
    // 1 Korean
    {"게임 방법",
     {"열 개의 열이 있습니다. 한 단계 높은 카드 위에 놓으세요: 10 위에 9, 무늬는 상관없습니다.",
      "같은 무늬가 순서대로 이어진 카드는 함께 옮겨집니다.",
      "덱을 클릭하면 모든 열에 카드가 한 장씩 나눠집니다.",
      "K부터 A까지 같은 무늬가 모두 이어지면 테이블에서 빠집니다. 여덟 줄을 완성하면 승리합니다.",
      "빈 열에는 어떤 카드든 놓을 수 있습니다. 빈 열이 있을 때 나눌 수 있는지는 옵션에서 정합니다.",
      "되돌리기는 한 단계를 취소합니다. 모든 이동과 나누기처럼 1점이 듭니다."}},
    // 2 Japanese
    {"遊び方",
     {"10列あります。1つ大きい札の上に置けます。\n10の上に9、マークは自由です。",
      "同じマークで順に並んだ札はまとめて動かせます。",
      "山札をクリックすると、\n各列に1枚ずつ配ります。",
      "同じマークのKからAまでがそろうと場から消えます。\n8組そろえれば勝ちです。",
      "空いた列にはどの札でも置けます。\n空き列があるときに配れるかはオプションで決まります。",
      "元に戻すと1手戻ります。\n移動や配札と同じく1点かかります。"}},
    // 3 Chinese (traditional)
    {"玩法",
     {"共有十列。\n把牌放在大一點的牌上：9放在10上，花色不限。",
      "同花色依序排列的牌可以一起移動。",
      "點擊牌堆，給每一列發一張牌。",
      "同一花色從K到A排滿一組就離開牌桌。\n湊齊八組即獲勝。",
      "空列可以放任何牌。\n有空列時能否發牌，由選項決定。",
      "復原會退回一步；\n和每次移動、發牌一樣，扣一分。"}},
    // 4 Spanish
    {"Cómo jugar",
     {"Diez columnas. Pon una carta sobre otra de un valor más: un 9 sobre un 10, de cualquier palo.",
      "Las cartas de un mismo palo en orden se mueven juntas como una escalera.",
      "Haz clic en el mazo para repartir una carta en cada columna.",
      "Una escalera completa de un palo, del Rey al As, sale de la mesa. Completa ocho para ganar.",
      "Una columna vacía acepta cualquier carta. Las opciones dicen si puedes repartir con una vacía.",
      "Deshacer anula un paso; como cada movimiento y reparto, cuesta un punto."}},
    // 5 Russian
    {"Как играть",
     {"Десять столбцов. Кладите карту на карту на ранг старше: 9 на 10, любой масти.",
      "Карты одной масти по порядку переносятся вместе.",
      "Нажмите на колоду, чтобы раздать по карте в каждый столбец.",
      "Полный ряд одной масти, от короля до туза, уходит со стола. Соберите восемь, чтобы победить.",
      "В пустой столбец можно положить любую карту. Можно ли раздавать при пустом столбце, задают настройки.",
      "Отмена возвращает шаг; как и любой ход или раздача, она стоит одно очко."}},
    // 6 Portuguese
    {"Como jogar",
     {"Dez colunas. Coloque uma carta sobre outra um valor acima: um 9 sobre um 10, de qualquer naipe.",
      "Cartas do mesmo naipe em sequência se movem juntas.",
      "Clique no monte para distribuir uma carta em cada coluna.",
      "Uma sequência completa de um naipe, do Rei ao Ás, sai da mesa. Complete oito para vencer.",
      "Uma coluna vazia aceita qualquer carta. As opções dizem se você pode distribuir com uma vazia.",
      "Desfazer volta um passo; como cada jogada e distribuição, custa um ponto."}},
    // 7 German
    {"So wird gespielt",
     {"Zehn Spalten. Lege eine Karte auf eine um eins höhere: eine 9 auf eine 10, Farbe egal.",
      "Karten einer Farbe in Folge ziehen gemeinsam als Reihe.",
      "Klicke auf den Stapel, um jeder Spalte eine Karte zu geben.",
      "Eine volle Reihe einer Farbe, König bis Ass, verlässt den Tisch. Acht Reihen gewinnen.",
      "Eine leere Spalte nimmt jede Karte. Die Optionen legen fest, ob du dann geben darfst.",
      "Rückgängig nimmt einen Schritt zurück; wie jeder Zug und jedes Geben kostet es einen Punkt."}},
    // 8 French
    {"Comment jouer",
     {"Dix colonnes. Posez une carte sur une carte d'un rang supérieur : un 9 sur un 10, de toute couleur.",
      "Les cartes d'une même couleur qui se suivent se déplacent ensemble.",
      "Cliquez sur la pioche pour donner une carte à chaque colonne.",
      "Une suite complète d'une couleur, du Roi à l'As, quitte la table. Huit suites pour gagner.",
      "Une colonne vide accepte n'importe quelle carte. Les options disent si l'on peut donner alors.",
      "Annuler reprend un coup ; comme chaque coup et chaque donne, cela coûte un point."}},
    // 9 Chinese (simplified)
    {"玩法",
     {"共有十列。\n把牌放在大一点的牌上：9放在10上，花色不限。",
      "同花色按顺序排列的牌可以一起移动。",
      "点击牌堆，给每一列发一张牌。",
      "同一花色从K到A排满一组就离开牌桌。\n凑齐八组即获胜。",
      "空列可以放任何牌。\n有空列时能否发牌，由选项决定。",
      "撤销会退回一步；和每次移动、\n发牌一样，扣一分。"}},
    // 10 Italian
    {"Come si gioca",
     {"Dieci colonne. Metti una carta su una di valore superiore di uno: un 9 su un 10, di qualsiasi seme.",
      "Le carte dello stesso seme in ordine si spostano insieme.",
      "Fai clic sul mazzo per distribuire una carta su ogni colonna.",
      "Una scala completa di un seme, dal Re all'Asso, lascia il tavolo. Completane otto per vincere.",
      "Una colonna vuota accetta qualsiasi carta. Le opzioni dicono se puoi distribuire con una vuota.",
      "Annulla toglie una mossa; come ogni mossa e distribuzione, costa un punto."}},
    // 11 Thai
    {"วิธีเล่น",
     {"มีสิบแถว วางไพ่บนใบที่สูงกว่าหนึ่งลำดับ เช่น 9 บน 10 ดอกใดก็ได้",
      "ไพ่ดอกเดียวกันที่เรียงลำดับจะย้ายไปด้วยกัน",
      "คลิกกองไพ่เพื่อแจกไพ่หนึ่งใบให้ทุกแถว",
      "ชุดดอกเดียวกันครบตั้งแต่ K ถึง A จะออกจากโต๊ะ เรียงครบแปดชุดเพื่อชนะ",
      "แถวว่างรับไพ่ใบใดก็ได้ ตัวเลือกกำหนดว่าแจกไพ่ได้หรือไม่เมื่อมีแถวว่าง",
      "ย้อนกลับจะยกเลิกหนึ่งขั้น และเสียหนึ่งคะแนนเหมือนการย้ายและการแจกทุกครั้ง"}},
    // 12 Indonesian
    {"Cara bermain",
     {"Sepuluh kolom. Taruh kartu di atas kartu satu tingkat lebih tinggi: 9 di atas 10, jenis apa saja.",
      "Kartu sejenis yang berurutan berpindah bersama.",
      "Klik tumpukan untuk membagikan satu kartu ke setiap kolom.",
      "Satu deret penuh sejenis, dari King sampai As, keluar dari meja. Selesaikan delapan untuk menang.",
      "Kolom kosong menerima kartu apa saja. Opsi menentukan apakah Anda boleh membagi saat ada yang kosong.",
      "Urungkan membatalkan satu langkah; seperti setiap langkah dan pembagian, biayanya satu poin."}},
    // 13 Vietnamese
    {"Cách chơi",
     {"Mười cột. Đặt một lá lên lá lớn hơn một bậc: 9 lên 10, chất nào cũng được.",
      "Các lá cùng chất theo thứ tự di chuyển cùng nhau.",
      "Nhấn vào chồng bài để chia cho mỗi cột một lá.",
      "Một dãy đủ cùng chất, từ K xuống A, rời khỏi bàn. Hoàn thành tám dãy để thắng.",
      "Cột trống nhận bất kỳ lá nào. Tùy chọn cho biết có được chia bài khi còn cột trống không.",
      "Hoàn tác lùi lại một bước; như mọi nước đi và lần chia, nó tốn một điểm."}},
    // 14 Hindi
    {"कैसे खेलें",
     {"दस कॉलम हैं। पत्ते को एक बड़े पत्ते पर रखें: 10 पर 9, कोई भी सूट।",
      "एक ही सूट के क्रम वाले पत्ते साथ में चलते हैं।",
      "हर कॉलम में एक पत्ता बाँटने के लिए गड्डी पर क्लिक करें।",
      "एक सूट का पूरा क्रम, बादशाह से इक्का तक, मेज़ से हट जाता है। जीतने के लिए आठ पूरे करें।",
      "खाली कॉलम में कोई भी पत्ता रखा जा सकता है। खाली कॉलम रहते बाँट सकते हैं या नहीं, यह विकल्प तय करते हैं।",
      "पूर्ववत एक कदम वापस लेता है; हर चाल और बँटाई की तरह इसमें एक अंक लगता है।"}},
    // 15 Turkish
    {"Nasıl oynanır",
     {"On sütun. Bir kartı bir büyüğünün üstüne koyun: 10'un üstüne 9, tür fark etmez.",
      "Aynı türden sıralı kartlar birlikte taşınır.",
      "Her sütuna bir kart dağıtmak için desteye tıklayın.",
      "Kral'dan As'a aynı türden tam bir dizi masadan kalkar. Kazanmak için sekiz dizi tamamlayın.",
      "Boş bir sütun her kartı alır. Bir sütun boşken dağıtıp dağıtamayacağınızı seçenekler belirler.",
      "Geri al bir adımı geri alır; her hamle ve dağıtım gibi bir puana mal olur."}},
};

} // namespace

// Returns a reference into the constant table, so nothing is copied or allocated, and the page and
// its strings stay valid for the whole run; a caller may keep the reference and must not free
// anything. To add a language, raise kLanguageCount and append its page at the index the message
// tables give it. Raising the count alone still compiles and leaves the new page's title and lines
// null, while a page too many does not compile. The same holds for kLineCount: a page with fewer
// strings than the count ends in null pointers, which code that walks the lines would meet.
const HowToPlayText::Page& HowToPlayText::forLanguage(int languageIndex)
{
    // Both ends need the check, because reading outside the array is undefined. The count is one
    // past the last valid index: 15 stays Turkish, while 16 and -1 both become 0, the English
    // page. The fallback is silent, so a caller cannot tell it from a real request for English.
    // The index is passed by value, and changing it here leaves the caller's own variable as it
    // was.
    if (languageIndex < 0 || languageIndex >= kLanguageCount)
        languageIndex = 0;
    // The index is within 0 to 15 by now. For example, 3 gives the traditional Chinese page and 9
    // the simplified one; both have the same title, so a mix-up of the two shows only in their
    // lines. The numbers beside the pages are plain comments that the compiler does not check:
    // swapping two pages would build without a warning and show players the wrong language.
    return kPages[languageIndex];
}

} // namespace app
