/*
 * Looks up a localized message by two numbers: the message key picks a table, and the language
 * index picks the entry inside it. Each table lists its texts in the one language order given
 * above the first, so an entry's position is its only link to a language. Adding a language means
 * raising kNationLanguageCount and extending every table in the same order; a table left short
 * still compiles and holds null pointers at its end. The line breaks inside the texts are part of
 * the data.
 */
#include "records/NationWordTable.h"

namespace {

using Texts = const char* const[kNationLanguageCount];

// en, ko, ja, zh-Hant, es, ru, pt, de, fr, zh-Hans, it, th, id, vi, hi, tr
Texts nationWord_exit = {
    "Would you like to\nquit the game?",
    "게임을 종료 하시겠습니까?",
    "ゲームを終了しますか。",
    "確定要\n結束遊戲嗎？",
    "¿Quieres\nsalir del juego?",
    "Вы хотите\nвыйти из игры?",
    "Deseja\nsair do jogo?",
    "Möchtest du\ndas Spiel beenden?",
    "Voulez-vous\nquitter le jeu ?",
    "确定要\n退出游戏吗？",
    "Vuoi\nuscire dal gioco?",
    "คุณต้องการ\nออกจากเกมหรือไม่?",
    "Apakah Anda ingin\nkeluar dari permainan?",
    "Bạn có muốn\nthoát trò chơi không?",
    "क्या आप\nगेम से बाहर निकलना चाहते हैं?",
    "Oyundan\nçıkmak istiyor musunuz?",
};

// The English text ends in a space, so an exact comparison has to include it. No entry here has a
// line break.
Texts nationWord_notHint = {
    "Not any more hints ",
    "더 이상 힌트가 없습니다.",
    "これ以上ヒントはありません。",
    "沒有更多提示了。",
    "No quedan más pistas.",
    "Подсказок больше нет.",
    "Não há mais dicas.",
    "Keine weiteren Hinweise.",
    "Plus aucun indice.",
    "没有更多提示了。",
    "Non ci sono altri suggerimenti.",
    "ไม่มีคำใบ้เหลืออีกแล้ว",
    "Tidak ada petunjuk lagi.",
    "Không còn gợi ý nào nữa.",
    "अब और संकेत नहीं हैं।",
    "Başka ipucu kalmadı.",
};

// One line in each language. As an example of the lookup, key 3 with language index 2 gives the
// Japanese text, the third entry.
Texts nationWord_dontMove = {
    "That can not be moved.",
    "이동 할 수 없습니다.",
    "移動できません。",
    "無法移動。",
    "No se puede mover.",
    "Это нельзя переместить.",
    "Não é possível mover.",
    "Das kann nicht verschoben werden.",
    "Ce déplacement est impossible.",
    "无法移动。",
    "Non può essere spostata.",
    "ไม่สามารถย้ายได้",
    "Itu tidak dapat dipindahkan.",
    "Không thể di chuyển.",
    "इसे हिलाया नहीं जा सकता।",
    "Bu taşınamaz.",
};

// The Korean text speaks of connecting where the others speak of processing. The ellipsis in most
// entries is a single non-ASCII character, so the font that draws it must contain it.
Texts nationWord_enemyWaiting = {
    "Processing, please wait …",
    "연결중 입니다. 잠시만 기다려 주세요.",
    "処理中です。しばらくお待ちください…",
    "處理中，請稍候…",
    "Procesando, espera un momento…",
    "Обработка, пожалуйста, подождите…",
    "Processando, aguarde…",
    "Wird verarbeitet, bitte warten …",
    "Traitement en cours, veuillez patienter…",
    "处理中，请稍候…",
    "Elaborazione in corso, attendi…",
    "กำลังดำเนินการ โปรดรอสักครู่…",
    "Sedang diproses, harap tunggu…",
    "Đang xử lý, vui lòng chờ…",
    "प्रक्रिया जारी है, कृपया प्रतीक्षा करें…",
    "İşleniyor, lütfen bekleyin…",
};

// Two lines in each language: the lost connection, then the return to the main menu. The text
// promises that move but does not make it, so whoever shows it has to.
Texts nationWord_enemyExit = {
    "Opponent connection lost.\nProceeding to main menu.",
    "상대편 접속이 끊겼습니다.\n메인메뉴로 이동합니다.",
    "相手との接続が切れました。\nメインメニューに戻ります。",
    "與對手的連線已中斷。\n即將返回主選單。",
    "Se perdió la conexión con el rival.\nVolviendo al menú principal.",
    "Соединение с соперником потеряно.\nПереход в главное меню.",
    "A conexão com o adversário caiu.\nVoltando ao menu principal.",
    "Verbindung zum Gegner verloren.\nZurück zum Hauptmenü.",
    "Connexion avec l’adversaire perdue.\nRetour au menu principal.",
    "与对手的连接已断开。\n即将返回主菜单。",
    "Connessione con l’avversario persa.\nRitorno al menu principale.",
    "การเชื่อมต่อกับคู่แข่งขาดหาย\nกำลังกลับไปยังเมนูหลัก",
    "Koneksi lawan terputus.\nKembali ke menu utama.",
    "Mất kết nối với đối thủ.\nĐang quay về menu chính.",
    "प्रतिद्वंद्वी से कनेक्शन टूट गया।\nमुख्य मेनू पर जा रहे हैं।",
    "Rakiple bağlantı koptu.\nAna menüye dönülüyor.",
};

// The longest layout in these tables: three lines in each language, ending in a question that
// needs an answer of yes or no.
Texts nationWord_multiInvited = {
    "Your friend invited\nyou to multiplay.\nDo you agree?",
    "친구가 멀티플레이에\n초대하였습니다.\n수락하시겠습니까?",
    "友達からマルチプレイに\n招待されました。\n参加しますか？",
    "您的好友邀請您\n進行多人遊戲。\n是否接受？",
    "Un amigo te ha invitado\na una partida multijugador.\n¿Aceptas?",
    "Друг приглашает вас\nв сетевую игру.\nПринять приглашение?",
    "Seu amigo convidou você\npara uma partida multijogador.\nVocê aceita?",
    "Ein Freund hat dich zu einem\nMehrspielerspiel eingeladen.\nAnnehmen?",
    "Un ami vous invite\nà une partie multijoueur.\nAcceptez-vous ?",
    "您的好友邀请您\n进行多人游戏。\n是否接受？",
    "Un amico ti ha invitato\na una partita multigiocatore.\nAccetti?",
    "เพื่อนของคุณชวน\nเล่นแบบผู้เล่นหลายคน\nคุณตกลงหรือไม่?",
    "Teman Anda mengundang\nAnda bermain multipemain.\nApakah Anda setuju?",
    "Bạn của bạn mời bạn\nchơi nhiều người.\nBạn có đồng ý không?",
    "आपके मित्र ने आपको\nमल्टीप्लेयर के लिए आमंत्रित किया है।\nक्या आप सहमत हैं?",
    "Arkadaşınız sizi\nçok oyunculu oyuna davet etti.\nKabul ediyor musunuz?",
};

// Three lines, except in Korean, which has two. A box sized from the Korean text would be too low
// for the others.
Texts nationWord_review = {
    "Did you enjoy the game?\nPlease review if you\nliked the game",
    "재미있게 즐기셨나요?\n재미있었다면 평가 부탁드려요",
    "ゲームは楽しめましたか？\n気に入っていただけたら\nレビューをお願いします",
    "您玩得開心嗎？\n如果喜歡這款遊戲，\n請給我們評價",
    "¿Te ha gustado el juego?\nSi es así,\ndéjanos tu valoración",
    "Вам понравилась игра?\nЕсли да, пожалуйста,\nоставьте отзыв",
    "Você gostou do jogo?\nSe gostou,\ndeixe sua avaliação",
    "Hat dir das Spiel gefallen?\nDann freuen wir uns\nüber eine Bewertung",
    "Le jeu vous a plu ?\nSi oui, laissez-nous\nun avis",
    "您玩得开心吗？\n如果喜欢这款游戏，\n请给我们评价",
    "Ti è piaciuto il gioco?\nSe ti è piaciuto,\nlasciaci una recensione",
    "คุณสนุกกับเกมนี้ไหม?\nถ้าชอบ\nโปรดให้คะแนนรีวิว",
    "Apakah Anda menikmati permainan ini?\nJika suka, mohon\nberikan ulasan",
    "Bạn có thích trò chơi không?\nNếu thích, hãy\nđánh giá cho chúng tôi",
    "क्या आपको गेम में मज़ा आया?\nअगर आपको गेम पसंद आया\nतो कृपया समीक्षा दें",
    "Oyunu beğendiniz mi?\nBeğendiyseniz lütfen\nbir değerlendirme yapın",
};

// A statement without line breaks, although it reports a request: it does not itself ask the
// player to accept, unlike the invitation above.
Texts nationWord_rematch = {
    "Challenger is requesting another chance.",
    "상대가 재도전을 요청하였습니다.",
    "相手が再戦を申し込んでいます。",
    "對手要求再戰一局。",
    "Tu rival pide la revancha.",
    "Соперник предлагает реванш.",
    "O adversário pede uma revanche.",
    "Dein Gegner fordert eine Revanche.",
    "Votre adversaire demande une revanche.",
    "对手请求再战一局。",
    "L’avversario chiede la rivincita.",
    "คู่แข่งขอเล่นอีกครั้ง",
    "Lawan meminta kesempatan sekali lagi.",
    "Đối thủ đang yêu cầu đấu lại.",
    "प्रतिद्वंद्वी एक और मौका माँग रहा है।",
    "Rakibiniz bir şans daha istiyor.",
};

// Despite the key's name, the question is whether to start a new game, in all 16 languages. A yes
// therefore means the new game and a no means the saved one stays; code that reads yes as
// "continue" would do the opposite of what the player chose.
Texts nationWord_continueGame = {
    "Save data exists.\nDo you want to new game?",
    "저장된 게임이 있습니다.\n새로 하시겠습니까?",
    "セーブデータがあります。\n新しいゲームを始めますか？",
    "已有存檔資料。\n要開始新遊戲嗎？",
    "Hay una partida guardada.\n¿Quieres empezar una nueva?",
    "Есть сохранённая игра.\nНачать новую игру?",
    "Há um jogo salvo.\nDeseja começar um novo jogo?",
    "Es gibt einen Spielstand.\nMöchtest du ein neues Spiel starten?",
    "Une partie est sauvegardée.\nVoulez-vous en commencer une nouvelle ?",
    "已有存档数据。\n要开始新游戏吗？",
    "C’è una partita salvata.\nVuoi iniziare una nuova partita?",
    "มีข้อมูลเกมที่บันทึกไว้\nต้องการเริ่มเกมใหม่หรือไม่?",
    "Ada data permainan tersimpan.\nMulai permainan baru?",
    "Đã có dữ liệu lưu.\nBạn có muốn chơi ván mới không?",
    "सहेजा गया गेम मौजूद है।\nक्या आप नया गेम शुरू करना चाहते हैं?",
    "Kayıtlı oyun var.\nYeni oyun başlatmak istiyor musunuz?",
};

// Shown for a deal that is refused while columns are empty. The Japanese and both Chinese texts
// say outright that the columns come before the dealing; the English one only says that blanks
// must be filled. No entry has a line break.
Texts nationWord_spaceDeckNotMove = {
    "You must fill in the blanks",
    "카드를 놓기 전에 빈칸을 채워야 합니다.",
    "カードを配る前に空いている列を埋めてください。",
    "發牌前必須先填滿空列。",
    "Debes llenar las columnas vacías.",
    "Сначала заполните пустые столбцы.",
    "Você precisa preencher as colunas vazias.",
    "Du musst zuerst die leeren Spalten füllen.",
    "Vous devez d’abord remplir les colonnes vides.",
    "发牌前必须先填满空列。",
    "Devi prima riempire le colonne vuote.",
    "คุณต้องเติมช่องว่างให้เต็มก่อน",
    "Anda harus mengisi kolom yang kosong.",
    "Bạn phải lấp đầy các cột trống.",
    "पहले आपको खाली कॉलम भरने होंगे।",
    "Önce boş sütunları doldurmalısınız.",
};

// Asks only about giving up and does not say what follows, which lets two keys share it. The two
// tables after it name the next step as well. Korean is on one line, the others on two.
Texts nationWord_giveupNowGame = {
    "Do you want to\nforfeit the game?",
    "게임을 포기하시겠습니까?",
    "ゲームを\n放棄しますか？",
    "確定要\n放棄本局嗎？",
    "¿Quieres\nabandonar la partida?",
    "Вы хотите\nсдаться?",
    "Deseja\ndesistir do jogo?",
    "Möchtest du\ndas Spiel aufgeben?",
    "Voulez-vous\nabandonner la partie ?",
    "确定要\n放弃本局吗？",
    "Vuoi\nabbandonare la partita?",
    "คุณต้องการ\nยอมแพ้เกมนี้หรือไม่?",
    "Apakah Anda ingin\nmenyerah?",
    "Bạn có muốn\nbỏ cuộc ván này không?",
    "क्या आप\nहार मानना चाहते हैं?",
    "Oyundan\nvazgeçmek istiyor musunuz?",
};

// Giving up here leads to a restart. The Chinese, Thai and Vietnamese texts say that it is this
// same game that starts again, so this table must not be swapped with the next one.
Texts nationWord_giveupRetry = {
    "Do you want to forfeit\nand restart the game?",
    "게임을 포기하고\n재시작하시겠습니까?",
    "ゲームを放棄して\n最初からやり直しますか？",
    "確定要放棄\n並重新開始本局嗎？",
    "¿Quieres abandonar\ny reiniciar la partida?",
    "Вы хотите сдаться\nи начать партию заново?",
    "Deseja desistir\ne reiniciar o jogo?",
    "Möchtest du aufgeben\nund das Spiel neu starten?",
    "Voulez-vous abandonner\net recommencer la partie ?",
    "确定要放弃\n并重新开始本局吗？",
    "Vuoi abbandonare\ne ricominciare la partita?",
    "คุณต้องการยอมแพ้\nและเริ่มเกมนี้ใหม่หรือไม่?",
    "Apakah Anda ingin menyerah\ndan mengulang permainan?",
    "Bạn có muốn bỏ cuộc\nvà chơi lại ván này không?",
    "क्या आप हार मानकर\nगेम फिर से शुरू करना चाहते हैं?",
    "Vazgeçip oyunu\nyeniden başlatmak istiyor musunuz?",
};

// Giving up here leads to a new game instead of a replay. Korean, like the other languages, uses
// two lines.
Texts nationWord_giveupNewGame = {
    "Do you want to\nforfeit and new game?",
    "게임을 포기하고\n새로 시작 하시겠습니까?",
    "ゲームを放棄して\n新しいゲームを始めますか？",
    "確定要放棄\n並開始新遊戲嗎？",
    "¿Quieres abandonar\ny empezar una nueva partida?",
    "Вы хотите сдаться\nи начать новую игру?",
    "Deseja desistir\ne começar um novo jogo?",
    "Möchtest du aufgeben\nund ein neues Spiel starten?",
    "Voulez-vous abandonner\net lancer une nouvelle partie ?",
    "确定要放弃\n并开始新游戏吗？",
    "Vuoi abbandonare\ne iniziare una nuova partita?",
    "คุณต้องการยอมแพ้\nและเริ่มเกมใหม่หรือไม่?",
    "Apakah Anda ingin menyerah\ndan memulai permainan baru?",
    "Bạn có muốn bỏ cuộc\nvà chơi ván mới không?",
    "क्या आप हार मानकर\nनया गेम शुरू करना चाहते हैं?",
    "Vazgeçip\nyeni oyun başlatmak istiyor musunuz?",
};

// Takes a plain int, so a number that is no _nationWord value can arrive and ends in the default
// branch. The result points at the first of the table's 16 entries; the length is not passed
// along, so the caller has to check the language index.
const char* const* tableFor(int word)
{
    switch (word) {
    case eNationWord_exit: return nationWord_exit;
    case eNationWord_notHint: return nationWord_notHint;
    case eNationWord_dontMove: return nationWord_dontMove;
    case eNationWord_enemyWaiting: return nationWord_enemyWaiting;
    case eNationWord_enemyExit: return nationWord_enemyExit;
    case eNationWord_multiInvited: return nationWord_multiInvited;
    case eNationWord_review: return nationWord_review;
    case eNationWord_rematch: return nationWord_rematch;
    case eNationWord_continueGame: return nationWord_continueGame;
    case eNationWord_spaceDeckNotMove: return nationWord_spaceDeckNotMove;
    // Keys 17 and 18 give the same text, so a change to that table shows under both.
    case eNationWord_giveupNowGame:
    case eNationWord_giveupNowGame2: return nationWord_giveupNowGame;
    case eNationWord_giveupRetry: return nationWord_giveupRetry;
    case eNationWord_giveupNewGame: return nationWord_giveupNewGame;
    // Reached by the gaps in the key numbering, such as 1 or 12, and by anything below 0 or above
    // 20.
    default: return nullptr;
    }
}

} // namespace

// The two arguments fail differently: an unknown key gives null, which the caller must check for,
// while an unknown language falls back to English. So text(12, 0) is null, and text(3, 16) is
// "That can not be moved."
const char* NationWordTable::text(int word, int languageIndex)
{
    const char* const* texts = tableFor(word);
    if (!texts)
        return nullptr;
    // Index 0 is English in each table. The check covers negative numbers as well as 16 and above,
    // and without it the read below could leave the table.
    if (languageIndex < 0 || languageIndex >= kNationLanguageCount)
        languageIndex = 0;
    // Points at a string literal, valid for the whole run: the caller may keep it and must not
    // free it.
    return texts[languageIndex];
}
