/*
 * Supplies one block of the game's display texts as constant data, with no functions of its own. A
 * row pairs a numeric text id with four strings, and a string's position in the row decides its
 * language. The rows are private to this source file, and the range object at the end exposes them
 * as the table plus its length. Ids ascend through the table but are not continuous, so a row is
 * identified by the id it carries and not by its place. Several messages are fragments that get
 * joined with names, numbers or other rows, so their wording, punctuation and blanks depend on
 * each other.
 */
#include "texts/text_content.h"
#include <iterator>

// Results screens, HUD and ice-hole messages, speech of computer fishermen,
// network-game notices, challenge goals, unit words and the notice screens.
// Order: Finnish, English, Russian, Ukrainian; a backslash is a line break.
namespace {
const TextContentRow kRows[] = {
    // Results lists. 1295 to 1297 are also the score unit words.
    {1280, {"Tulokset:", "Results:", "Результаты:", "Результати:"}},
    {1281, {"Jatka", "Continue", "Продолжить", "Продовжити"}},
    {1282, {"Takaisin", "Back", "Назад", "Назад"}},
    {1283, {"Hylätty", "Disqualified", "Дисквалифицирован", "Дискваліфіковано"}},
    {1284, {"suurin kala", "biggest fish", "крупнейшая рыба", "найбільша риба"}},
    // The English and Ukrainian second line begins with 18 blanks.
    {1285,
     {"Hylätty - Maalialueen ulkopuolella ajan päättyessä",
      "Disqualified - Outside finish area when\\                  time expired",
      "Дисквалифицирован - вне зоны финиша,\\когда время истекло",
      "Дискваліфіковано - поза зоною фінішу,\\                  коли час вийшов"}},
    {1286,
     {"Maalialueen ulkopuolella ajan päättyessä", "Outside finish area when\\time expired",
      "Вне зоны финиша,\\когда время истекло", "Поза зоною фінішу,\\коли час вийшов"}},
    {1287, {"Kala", "Fish", "Рыба", "Риба"}},
    {1288, {"Määrä", "Amount", "Кол-во", "Кількість"}},
    {1289, {"Yht.paino", "Tot.weight", "Общ.вес", "Заг.вага"}},
    {1290, {"Paino", "Weight", "Вес", "Вага"}},
    {1291, {"Suurin", "Biggest", "Крупнейшая", "Найбільша"}},
    {1292, {"Erityistä", "Special", "Особое", "Особливе"}},
    {1293,
     {"kilpailun suurin", "biggest of\\competition", "крупнейшая\\в соревновании",
      "найбільша\\у змаганні"}},
    {1294, {"hylätty", "rejected", "не в зачёт", "не в залік"}},
    {1295, {"kpl", "pcs", "шт", "шт"}},
    {1296, {"laji", "species", "вид", "вид"}},
    {1297, {"lajia", "species", "видов", "видів"}},
    {1298, {"cup-pisteet", "cup points", "очки кубка", "очки кубка"}},
    {1299,
     {"Kaikki kalat painojärjestyksessä", "All fish in weight order", "Все рыбы по весу",
      "Усі риби за вагою"}},
    {1300, {"Joukkueiden tulokset", "Show team results", "Результаты команд", "Результати команд"}},
    {1301,
     {"Pelaajien tulokset", "Show player results", "Результаты игроков", "Результати гравців"}},

    // Prize choice after a cup race: 1302 and a name; 1303, the placing
    // with its suffix, then 1304 (empty in Finnish, whose suffix is a full
    // stop).
    {1302, {"Onnittelut,", "Congratulations", "Поздравляем,", "Вітаємо,"}},
    {1303,
     {"Sijoituksesi kilpailussa on ", "Your placing in the race is ",
      "Ваше место в этапе: ", "Ваше місце в етапі: "}},
    {1304, {"", ".", ".", "."}},
    {1305, {"Valitse palkintosi:", "Select your award:", "Выберите приз:", "Оберіть приз:"}},

    // Outcomes at the hole, and computer fishermen's speech.
    {1306, {"Kala pääsi karkuun.", "Fish got away.", "Рыба сошла.", "Риба зійшла."}},
    {1307,
     {"Olipa iso! Kala katkaisi siiman.", "That was big! Fish snapped\\the line.",
      "Вот это рыба! Она\\порвала леску.", "Оце так риба! Вона\\порвала волосінь."}},
    {1308,
     {"Siima katkesi! Viehe oli liian raskas.", "Line snapped! Lure was too heavy.",
      "Леска порвалась!\\Приманка слишком тяжёлая.", "Обрив волосіні! Приманка заважка."}},
    {1309,
     {"Liian pieni kala, päästät sen.", "Too small fish, you release it.",
      "Слишком мелкая рыба,\\вы отпускаете её.", "Замала риба, ви її відпускаєте."}},
    {1310, {"Tuli tärppi.", "Got a bite.", "Была поклёвка.", "Була поклівка."}},
    {1311,
     {"Kala vei vieheen!", "Fish stole the lure!", "Рыба утащила приманку!",
      "Риба вкрала приманку!"}},
    {1312, {"Ei saalista.", "No catch.", "Нет улова.", "Немає улову."}},
    {1313, {"Ei tärppiä.", "No bite.", "Не клюёт.", "Не клює."}},
    {1314, {"Täällä ei mitään.", "Nothing here.", "Здесь пусто.", "Тут порожньо."}},

    // Speech of computer fishermen; 1317 may follow 1312 to 1316.
    {1315, {"Väärää kalalajia.", "Wrong kind of fish.", "Не та рыба.", "Не та риба."}},
    {1316, {"Liian pieni kala.", "Too small fish.", "Слишком мелкая.", "Занадто дрібна."}},
    {1317, {"Vaihdan paikkaa.", "I'm changing place.", "Меняю место.", "Міняю місце."}},
    {1318,
     {"Kairaan uuden reiän.", "Making a new hole now.", "Сверлю новую лунку.",
      "Свердлю нову лунку."}},
    {1319, {"Aloitan kalastuksen.", "Starting fishing now.", "Начинаю ловить.", "Починаю ловити."}},
    {1320, {"Kaloja yhteensä", "All species total", "Всего рыб", "Усього риб"}},

    // Tackle messages of the ice-hole view.
    {1321,
     {"Valitse ensin viehe.", "Select lure first.", "Выберите приманку.", "Оберіть приманку."}},
    {1322,
     {"Vaihdetaan vapaa.", "Selecting another rod.", "Выбор другой удочки.", "Вибір іншої вудки."}},
    {1323,
     {"Irrotetaan viehe toisesta vavasta.", "Disconnecting the lure\\from another rod.",
      "Снятие приманки\\с другой удочки.", "Зняття приманки\\з іншої вудки."}},
    {1324,
     {"Syötit loppuivat.\\Valitse toinen syötti.", "No baits left.\\Select other bait type.",
      "Наживка кончилась.\\Выберите другую наживку.", "Наживку вичерпано.\\Оберіть іншу наживку."}},
    {1325, {"Syötit loppuivat.", "No baits left.", "Наживка кончилась.", "Наживку вичерпано."}},

    // Game-flow messages; 1330 to 1334 refuse drilling. 1335 and 1336 are
    // the two halves of one sentence.
    {1326, {"On aika lähteä kotiin.", "It's time to go home.", "Пора домой.", "Час додому."}},
    {1327, {"Pelityyppi:", "Game type:", "Тип игры:", "Тип гри:"}},
    {1328,
     {"Kilpailu on päättynyt.", "Competition is over.", "Соревнование окончено.",
      "Змагання завершено."}},
    {1329, {"Sitten tulokset.", "Next results.", "Далее результаты.", "Далі результати."}},
    {1330,
     {"Älä kairaa maahan.", "Don't drill to ground.", "Не сверлите землю.", "Не свердліть землю."}},
    {1331,
     {"Lähtöalueelle ei saa kairata.", "No drilling to start area.",
      "Нельзя сверлить в зоне старта.", "Не можна свердлити в зоні старту."}},
    {1332,
     {"Toinen kalastaja liian lähellä.", "Another fisherman too close.",
      "Другой рыбак слишком близко.", "Інший рибалка занадто близько."}},
    {1333,
     {"Odota lähtömerkkiä!", "Wait for the start signal!", "Ждите стартового сигнала!",
      "Чекайте сигналу старту!"}},
    {1334,
     {"Reikä on jo varattu.", "Hole is already reserved.", "Лунка уже занята.",
      "Лунка вже зайнята."}},
    {1335,
     {"Olet lähtöalueella", "You are on the start area", "Вы в зоне старта", "Ви в зоні старту"}},
    {1336,
     {"ja mukana\\tuloksissa.", "and qualified for results.", "и попадаете\\в результаты.",
      "і потрапляєте в результати."}},
    {1337,
     {"Palaa lähtöalueelle\\ennen ajan loppumista.",
      "Return to the start area\\before the time runs out.",
      "Вернитесь в зону старта\\до окончания времени.",
      "Поверніться в зону старту\\до закінчення часу."}},

    // Line warnings of the ice-hole view.
    {1338,
     {"Siima on hieman liian jäykkä\\tälle vieheelle. Se ei toimi täydellisesti.",
      "Line is a bit too stiff for this\\lure. It won't work perfectly.",
      "Леска немного жестковата\\для этой приманки. Она\\будет работать неидеально.",
      "Волосінь трохи зажорстка\\для цієї приманки. Вона не працюватиме ідеально."}},
    {1339,
     {"Siima on aivan liian jäykkä\\tälle vieheelle. Se ei toimi oikein.",
      "Line is way too stiff for this\\lure. It won't work correctly.",
      "Леска слишком жёсткая\\для этой приманки. Она\\не будет работать правильно.",
      "Волосінь надто жорстка\\для цієї приманки. Вона не працюватиме правильно."}},
    {1340,
     {"Siima on liian ohut\\tälle vieheelle. Se voi katketa.",
      "Line is too thin for this\\lure. It might snap.",
      "Леска слишком тонкая\\для этой приманки.\\Она может порваться.",
      "Волосінь затонка\\для цієї приманки. Вона може порватися."}},

    // Information and catch panels of the HUD; 1342 to 1345 are ordinal
    // suffixes joined straight after a number.
    {1341, {"Päivämäärä:", "Date:", "Дата:", "Дата:"}},
    {1342, {".", "st", "", ""}},
    {1343, {".", "nd", "", ""}},
    {1344, {".", "rd", "", ""}},
    {1345, {".", "th", "", ""}},
    {1346, {"Lämpötila:", "Temperature:", "Температура:", "Температура:"}},
    {1347, {"Tuuli:", "Wind:", "Ветер:", "Вітер:"}},
    {1348, {"Taivas:", "Sky:", "Небо:", "Небо:"}},
    {1349, {"Kalat", "Fish", "Рыба", "Риба"}},
    {1350, {"kpl", "pcs", "шт", "шт"}},
    {1351, {"Suurin kala:", "Biggest fish:", "Самая крупная:", "Найбільша риба:"}},

    // A message of the ice-hole view.
    {1352,
     {"Odota, kunnes kala on irrotettu.", "Wait until fish is unhooked.",
      "Подождите, пока рыбу\\снимут с крючка.", "Зачекайте, поки рибу знімуть з гачка."}},

    // Endurance messages.
    {1353, {"Liian kuuma olo!", "You feel too hot!", "Вам слишком жарко!", "Вам занадто жарко!"}},
    {1354, {"Olet uupunut!", "You feel exhausted!", "Вы выбились из сил!", "Ви знесилені!"}},
    {1355,
     {"Liian kuuma! On pakko kävellä.", "You feel too hot!\\Have to walk.",
      "Вам слишком жарко!\\Придётся идти шагом.", "Вам занадто жарко!\\Доведеться йти кроком."}},
    {1356,
     {"Hengästyttää! Et jaksa juosta.", "Out of breath!\\Can't keep running.",
      "Задыхаетесь!\\Бежать дальше нельзя.", "Задихаєтеся!\\Бігти далі не можна."}},
    {1357,
     {"Et jaksa enää juosta. Kävele.", "Can't run anymore.\\Have to walk.",
      "Бежать больше нельзя.\\Придётся идти шагом.",
      "Бігти більше не можна.\\Доведеться йти пішки."}},
    {1358,
     {"Liukas jää. Ei voi juosta!", "Slippery ice. Can't run!", "Скользкий лёд.\\Бежать нельзя!",
      "Слизький лід. Бігти не можна!"}},

    // Arrivals and departures, joined after a participant's name.
    {1359, {"poistui pelistä.", "has left the game.", "покинул игру.", "покинув гру."}},
    {1360,
     {"liittyi peliin.", "has joined the game.", "присоединился к игре.", "приєднався до гри."}},
    {1361, {"saapui järvelle.", "arrived on the lake.", "прибыл на озеро.", "прибув на озеро."}},

    // Chat view notices.
    {1362,
     {"Chat-näkymä on näkyvissä.", "Chat view is visible.", "Окно чата показано.",
      "Вікно чату показано."}},
    {1363,
     {"Vain yksityisviestit näytetään.", "Only private messages are shown.",
      "Показаны только\\личные сообщения.", "Показано лише особисті повідомлення."}},
    {1364,
     {"Chat-näkymä on piilotettu.", "Chat view is hidden.", "Окно чата скрыто.",
      "Вікно чату приховано."}},
    {1365,
     {"Chat-näkymä on aina näkyvissä.", "Chat view is permanently visible.",
      "Окно чата показано постоянно.", "Вікно чату показано постійно."}},
    {1366,
     {"Pelaajien IP-osoitteet\\näkyvät chatissa.",
      "Players' IP addresses\\are visible in the chat.", "IP-адреса игроков\\видны в чате.",
      "IP-адреси гравців\\видно в чаті."}},
    {1367,
     {"Pelaajien IP-osoitteet\\on piilotettu chatissa.",
      "Players' IP addresses\\are hidden in the chat.", "IP-адреса игроков\\скрыты в чате.",
      "IP-адреси гравців\\приховано в чаті."}},
    {1368,
     {"Huomio!\\Chat-näkymä on piilotettu.", "Please note!\\Chat view is hidden.",
      "Внимание!\\Окно чата скрыто.", "Увага!\\Вікно чату приховано."}},
    {1369,
     {"Huomio!\\Vain yksityisviestit näytetään.", "Please note!\\Only private messages are\\shown.",
      "Внимание!\\Показаны только личные\\сообщения.",
      "Увага!\\Показано лише особисті\\повідомлення."}},

    // Host notices on waiting players.
    {1370, {"valittiin peliin.", "is selected to game.", "выбран в игру.", "обраний до гри."}},
    {1371,
     {"Ei valittavia pelaajia.", "No players to select.", "Нет игроков для выбора.",
      "Немає гравців для вибору."}},

    // Lure depth and pulling.
    {1372,
     {"Nostetaan viehe pintaan.", "Rising lure to surface.", "Подъём приманки к поверхности.",
      "Підйом приманки до поверхні."}},
    {1373,
     {"Nostetaan viehe keskisyvyyteen.", "Rising lure to mid water.", "Подъём приманки в полводы.",
      "Підйом приманки до товщі води."}},
    {1374,
     {"Lasketaan viehe keskisyvyyteen.", "Lowering lure to mid water.", "Спуск приманки в полводы.",
      "Спуск приманки до товщі води."}},
    {1375,
     {"Lasketaan viehe pohjaan.", "Lowering lure to bottom.", "Спуск приманки на дно.",
      "Спуск приманки на дно."}},
    {1376,
     {"Pidä 3 sekuntia, niin viehe\\nousee voimalla ylös.",
      "Hold 3 seconds to pull\\lure up forcefully.",
      "Держите 3 секунды, чтобы\\вытянуть приманку силой.",
      "Тримайте 3 секунди, щоб\\витягнути приманку силою."}},
    {1377,
     {"Vedetään voimalla ylös..", "Pulling up forcefully..", "Вытягиваем силой..",
      "Витягуємо силою.."}},

    // Drill messages; the drill sizes carry an inch mark.
    {1378,
     {"Kaira osui pohjaan.", "Your drill hit the bottom.", "Бур упёрся в дно.",
      "Бур уперся в дно."}},
    {1379,
     {"Kairan terä vaurioitui.", "Drill blade was damaged.", "Ножи бура повреждены.",
      "Ножі бура пошкоджено."}},
    {1380,
     {"Normaali kaira käytössä (4\").", "Normal drill in use (4\").", "Выбран обычный бур\\(4\").",
      "Обрано звичайний бур (4\")."}},
    {1381,
     {"Iso kaira käytössä (6\").", "Big drill in use (6\").", "Выбран большой бур\\(6\").",
      "Обрано великий бур (6\")."}},
    {1382,
     {"Kairan terä on tylsä.", "Drill blade is dull.", "Ножи бура затупились.",
      "Ножі бура затупилися."}},
    {1383,
     {"Kaira on hyvin tylsä.", "Drill is very dull.", "Бур совсем тупой.", "Бур зовсім тупий."}},

    // The end of a fight; 1387 and 1388 are the two halves of one sentence.
    {1384,
     {"Kala on liian iso reikään!", "Fish is too big for the hole!",
      "Рыба слишком велика\\для лунки!", "Риба завелика для лунки!"}},
    {1385,
     {"Siima katkesi! Viehe meni.", "Line snapped! Lure is lost.",
      "Леска порвалась!\\Приманка потеряна.", "Обрив волосіні! Приманку втрачено."}},
    {1386, {"Sait kalan ylös!", "You got the fish up!", "Рыба поймана!", "Рибу спіймано!"}},
    {1387,
     {"Kalan sijoitus tämän", "Fish rank in this", "Место рыбы в рекордах",
      "Місце риби в рекордах"}},
    {1388, {"järven ennätyksissä:", "lake's records:", "этого озера:", "цього озера:"}},

    // Challenge tasks. English and Finnish 1394 break with a newline
    // character, Russian and Ukrainian with a backslash.
    {1389,
     {"Tehtävä 1 (pakollinen):", "Task 1 (mandatory):", "Задание 1 (обязательное):",
      "Завдання 1 (обов'язкове):"}},
    {1390, {"Tehtävä 2:", "Task 2:", "Задание 2:", "Завдання 2:"}},
    {1391, {"Tehtävä 3:", "Task 3:", "Задание 3:", "Завдання 3:"}},
    {1392, {"Suoritettu", "Completed", "Выполнено", "Виконано"}},
    {1393,
     {"Suoritettu, voit poistua jäältä milloin vain.", "Completed, you can leave the ice anytime.",
      "Выполнено, можно уйти со льда в любой момент.", "Виконано, можна піти з льоду будь-коли."}},
    {1394,
     {"Tehtävä 1 ja haaste suoritettu!\nPaina vasemman yläkulman X:ää poistuaksesi tai jatka "
      "kalastusta.",
      "Task 1 and challenge completed!\nYou can press top-left corner X to exit or continue "
      "fishing.",
      "Задание 1 и испытание выполнены!\\Нажмите X в левом верхнем углу для выхода или "
      "продолжайте ловить.",
      "Завдання 1 і випробування виконано!\\Натисніть X у лівому верхньому куті, щоб вийти, або "
      "ловіть далі."}},
    {1395,
     {"Tehtävä 2 suoritettu!", "Task 2 completed!", "Задание 2 выполнено!",
      "Завдання 2 виконано!"}},
    {1396,
     {"Tehtävä 3 suoritettu!", "Task 3 completed!", "Задание 3 выполнено!",
      "Завдання 3 виконано!"}},

    // Messages of challenge goals.
    {1397,
     {"Tehtävä 1: Reikä on kairattu, laske seuraavaksi viehe veteen.",
      "Task 1: Hole is drilled, next drop lure to water.",
      "Задание 1: Лунка готова, теперь опустите приманку в воду.",
      "Завдання 1: Лунку пробурено, тепер опустіть приманку у воду."}},
    {1398,
     {"Tehtävä 1: Erinomaista, sait kalan! Palaa nyt lähtöpaikalle tai yritä saada lisää "
      "kaloja.",
      "Task 1: Excellent, you got a fish! Now get back to starting place or try to get more "
      "fish.",
      "Задание 1: Отлично, есть рыба! Теперь вернитесь к месту старта или поймайте ещё.",
      "Завдання 1: Чудово, є риба! Тепер поверніться до місця старту або спіймайте ще."}},
    {1399,
     {"Tehtävä 1: Kaira vaihdettu.", "Task 1: Drill changed.", "Задание 1: Бур заменён.",
      "Завдання 1: Бур замінено."}},
    {1400,
     {"Tehtävä 1: Vapa vaihdettu.", "Task 1: Rod changed.", "Задание 1: Удочка заменена.",
      "Завдання 1: Вудку замінено."}},
    {1401,
     {"Tehtävä 1: Viehe vaihdettu.", "Task 1: Lure changed.", "Задание 1: Приманка заменена.",
      "Завдання 1: Приманку замінено."}},
    {1402,
     {"Tehtävä 1: Syötti vaihdettu.", "Task 1: Bait changed.", "Задание 1: Наживка заменена.",
      "Завдання 1: Наживку замінено."}},
    {1403,
     {"Tehtävä 1: Hyvä! Löysit veden. Pyydä nyt kolme kalaa.",
      "Task 1: Good! You managed to find water. Now catch three fish.",
      "Задание 1: Хорошо! Вы нашли воду. Теперь поймайте три рыбы.",
      "Завдання 1: Добре! Ви знайшли воду. Тепер спіймайте три риби."}},
    {1404,
     {"Tehtävä 1: Punaista toukkaa on kokeiltu.", "Task 1: Red fly maggot has been tried.",
      "Задание 1: Красный опарыш опробован.", "Завдання 1: Червоного опариша випробувано."}},
    {1405,
     {"Tehtävä 1: Valkoista toukkaa on kokeiltu.", "Task 1: White fly maggot has been tried.",
      "Задание 1: Белый опарыш опробован.", "Завдання 1: Білого опариша випробувано."}},
    {1406,
     {"Tehtävä 1: Vihreää toukkaa on kokeiltu.", "Task 1: Green fly maggot has been tried.",
      "Задание 1: Зелёный опарыш опробован.", "Завдання 1: Зеленого опариша випробувано."}},
    {1407,
     {"Tehtävä 1: Sinistä toukkaa on kokeiltu.", "Task 1: Blue fly maggot has been tried.",
      "Задание 1: Синий опарыш опробован.", "Завдання 1: Синього опариша випробувано."}},
    {1408,
     {"Tehtävä 1: Surviaistoukkaa on kokeiltu.", "Task 1: Blood worm has been tried.",
      "Задание 1: Мотыль опробован.", "Завдання 1: Мотиля випробувано."}},
    {1409,
     {"Tehtävä 1: Viisi kalaa saatu. Pelaa nyt kilpailu loppuun.",
      "Task 1: Five fish is got. Now play competition to the end.",
      "Задание 1: Пять рыб поймано. Теперь доиграйте соревнование.",
      "Завдання 1: П'ять риб спіймано. Тепер дограйте змагання до кінця."}},
    {1410,
     {"Kala saatu punaisella toukalla.", "Fish got with red fly maggot.",
      "Рыба поймана на красного опарыша.", "Рибу спіймано на червоного опариша."}},
    {1411,
     {"Kala saatu valkoisella toukalla.", "Fish got with white fly maggot.",
      "Рыба поймана на белого опарыша.", "Рибу спіймано на білого опариша."}},
    {1412,
     {"Kala saatu vihreällä toukalla.", "Fish got with green fly maggot.",
      "Рыба поймана на зелёного опарыша.", "Рибу спіймано на зеленого опариша."}},
    {1413,
     {"Kala saatu sinisellä toukalla.", "Fish got with blue fly maggot.",
      "Рыба поймана на синего опарыша.", "Рибу спіймано на синього опариша."}},
    {1414,
     {"Kala saatu surviaistoukalla.", "Fish got with blood worm.", "Рыба поймана на мотыля.",
      "Рибу спіймано на мотиля."}},

    // Intermediate results ("1415, 1416 m:ss") and the empty catch.
    {1415, {"Tilanne", "Current rankings", "Текущие позиции", "Поточні позиції"}},
    {1416, {"aikaa jäljellä", "time remaining", "осталось", "залишилося"}},
    {1417, {"Ei kaloja.", "No fish.", "Нет рыбы.", "Немає риби."}},

    // Network-records notes; 1418 is followed by a percentage.
    {1418,
     {"Päivitetään verkkoennätyksiä", "Updating network records", "Обновление\\сетевых рекордов",
      "Оновлення мережевих рекордів"}},
    {1419,
     {"Huom: Tämä kala tulee liian\\myöhään verkkoennätyksiin.",
      "Note: This fish comes too\\late for network records.",
      "Внимание: эта рыба\\поймана слишком поздно\\для сетевых рекордов.",
      "Увага: ця риба спіймана\\запізно для мережевих рекордів."}},

    // Flash light.
    {1420,
     {"Taskulamppuefekti POIS.", "Flash light effect OFF.", "Эффект фонаря ВЫКЛ.",
      "Ефект ліхтаря ВИМК."}},
    {1421,
     {"Taskulamppuefekti KEVYT.", "Flash light effect LOW DETAIL.", "Эффект фонаря УПРОЩЁННЫЙ.",
      "Ефект ліхтаря СПРОЩЕНИЙ."}},
    {1422,
     {"Taskulamppuefekti PÄÄLLÄ.", "Flash light effect ON.", "Эффект фонаря ВКЛ.",
      "Ефект ліхтаря УВІМК."}},
    {1423,
     {"Taskulampusta ei ole hyötyä\\päivänvalossa.", "Flash light has no use\\in daylight.",
      "Фонарь бесполезен\\при дневном свете.", "Ліхтар марний\\при денному світлі."}},
    {1424,
     {"Valon paikka on lukittu.", "Light position is locked.", "Положение фонаря\\зафиксировано.",
      "Положення ліхтаря зафіксовано."}},
    {1425,
     {"Valon paikan lukitus avattu.", "Light position is unlocked.", "Фиксация фонаря\\снята.",
      "Фіксацію ліхтаря знято."}},
    {1426,
     {"Lukitse tai vapauta valon\\paikka CTRL-näppäimellä.",
      "Press CTRL to lock/unlock\\flash light position.",
      "Клавиша CTRL\\фиксирует/освобождает\\положение фонаря.",
      "CTRL фіксує/звільняє\\положення ліхтаря."}},

    // Lake view camera; the Ukrainian texts quote the view's name.
    {1427,
     {"Lintunäkymä valittu.", "Bird view selected.", "Выбран вид\\сверху.",
      "Обрано вид \"Згори\"."}},
    {1428,
     {"Maanäkymä valittu.", "Land view selected.", "Выбран вид с земли.",
      "Обрано вид \"Із землі\"."}},
    {1429,
     {"Näkymää ei voi vaihtaa\\tässä peliversiossa.",
      "View cannot be changed\\in this game version.", "Вид нельзя сменить\\в этой версии игры.",
      "Вид не можна змінити\\в цій версії гри."}},

    // Spectator mode.
    {1430,
     {"Seurataan pelaajaa:", "Following the player:", "Слежение за игроком:",
      "Стеження за гравцем:"}},
    {1431,
     {"Katsojatila pois.", "Spectator mode off.", "Режим зрителя выкл.", "Режим глядача вимк."}},
    {1432,
     {"Manuaalinen katsojatila päällä.", "Manual spectator mode on.", "Ручной режим\\зрителя вкл.",
      "Ручний режим глядача увімк."}},
    {1433,
     {"Automaattinen katsojatila päällä.", "Automatic spectator mode on.",
      "Автоматический режим\\зрителя вкл.", "Автоматичний режим глядача увімк."}},
    {1434,
     {"Katsojatila on vain\\verkkopelin isännälle.",
      "Spectator mode is for\\network game host only.",
      "Режим зрителя только\\для хоста сетевой игры.",
      "Режим глядача лише\\для хоста мережевої гри."}},

    // Other HUD notices.
    {1435,
     {"Viesti kopioitu leikepöydälle.", "Message is copied to the clipboard.",
      "Сообщение скопировано\\в буфер обмена.", "Повідомлення скопійовано в буфер обміну."}},
    {1436,
     {"Paluu samaan peliin:\\Kaikki kalat palautettu.",
      "Re-joining the same game:\\All fish are restored.",
      "Возврат в ту же игру:\\Весь улов восстановлен.",
      "Повернення до тієї ж гри:\\Увесь улов відновлено."}},

    // Area games.
    {1437,
     {"Aikaa kalastusalueen vaihtoon:", "Time left for fishing area change:",
      "До смены зоны ловли:", "До зміни зони лову:"}},
    {1438,
     {"Uusi kalastusalue on käytössä.", "New fishing area is active.", "Новая зона ловли активна.",
      "Нова зона лову активна."}},
    {1439,
     {"Uuden alueen kesto:", "Duration of the new area:", "Длительность новой зоны:",
      "Тривалість нової зони:"}},
    {1440, {"min", "min", "мин", "хв"}},
    {1441, {"Viimeinen alue.", "The last area.", "Последняя зона.", "Остання зона."}},
    {1442,
     {"Kalastus määritellyn alueen\\ulkopuolella on kielletty.",
      "Fishing outside of the defined\\area is not allowed.",
      "Ловить за пределами\\зоны запрещено.", "Ловити за межами\\зони заборонено."}},
    {1443,
     {"Kala saatiin alueen ulkopuolelta\\eikä sitä lasketa tuloksiin.",
      "Fish was got outside\\the area and is not applied\\for the results.",
      "Рыба поймана вне\\зоны и не идёт\\в зачёт.",
      "Рибу спіймано поза\\зоною, вона не йде\\в залік."}},

    // Unit words placed after a number.
    {1444, {"m/s", "m/s", "m/s", "м/с"}},
    {1445, {"min", "min", "min", "хв"}},
    {1446, {"h", "h", "h", "год"}},
    {1447, {"p", "p", "p", "оч."}},

    // Cyrillic letters in chat.
    {1448,
     {"Isännän peliversio ei tue kyrillisiä kirjaimia.",
      "The host game version does not support Cyrillic alphabets.",
      "Версия игры хоста не поддерживает кириллицу.", "Версія гри хоста не підтримує кирилицю."}},
    {1449,
     {"Chat-komennossa ei voi olla kyrillisiä kirjaimia.",
      "Chat-command cannot contain Cyrillic alphabets.",
      "Команда чата не может содержать кириллицу.", "Команда чату не може містити кирилицю."}},

    // Results-server texts.
    {1450,
     {"Yhdistetään tulospalvelimeen..", "Connecting to results server..",
      "Подключение к серверу результатов..", "Підключення до сервера результатів.."}},
    {1451,
     {"Tulospalvelimeen ei saada yhteyttä.", "Results server cannot be reached.",
      "Сервер результатов недоступен.", "Сервер результатів недоступний."}},
    {1452, {"Uudelleen?", "Try again?", "Повторить?", "Повторити?"}},
    {1453,
     {"Lähetetään tuloksia..", "Sending results..", "Отправка результатов..",
      "Надсилання результатів.."}},
    {1454,
     {"Tulokset lähetetty onnistuneesti.", "Results are sent successfully.",
      "Результаты успешно отправлены.", "Результати успішно надіслано."}},
    {1455,
     {"Tulosten lähetys epäonnistui.", "Sending of the results failed.",
      "Не удалось отправить результаты.", "Не вдалося надіслати результати."}},

    // The cancel button of the HTTP wait screen.
    {1456, {"Peruuta", "Cancel", "Отмена", "Скасувати"}},

    // Player-information form; the Finnish 1462 adds a second sentence
    // after a newline character.
    {1457, {"Pelaajan tiedot:", "Player information:", "Данные игрока:", "Дані гравця:"}},
    {1458, {"Nimi:", "Name:", "Имя:", "Ім'я:"}},
    {1459, {"Ikä:", "Age:", "Возраст:", "Вік:"}},
    {1460, {"e-mail:", "e-mail:", "e-mail", "e-mail:"}},
    {1461, {"Paikkakunta:", "Town:", "Город:", "Місто:"}},
    {1462,
     {"Yhteystieto (e-mail) on voittajien palkintoja varten.\nTietoja ei luovuteta "
      "eteenpäin.",
      "Contact info (e-mail) is for the winner awards.",
      "Контакт (e-mail) нужен для вручения призов победителям.",
      "Контакт (e-mail) потрібен для вручення призів переможцям."}},

    // Notice that old records were cleared.
    {1463,
     {"Vanhempien versioiden ennätykset on tyhjennetty.",
      "Records from older versions have been cleared.", "Рекорды старых версий удалены.",
      "Рекорди старих версій видалено."}},
    {1464,
     {"[ Avaa kansio napsauttamalla tästä. ]", "[ Open the folder by clicking here. ]",
      "[ Нажмите здесь, чтобы открыть папку. ]", "[ Натисніть тут, щоб відкрити теку. ]"}},
    {1465, {"Jatka", "Continue", "Продолжить", "Продовжити"}},
    {1466,
     {"Älä näytä tätä jatkossa.", "Do not show this in the future.", "Больше не показывать.",
      "Більше не показувати."}},
    {1467,
     {"Pelin aiemmilla versioilla pelatut ennätykset eivät ole enää voimassa.\\"
      "Jos haluat yhä katsoa vanhoja ennätyksiäsi, löydät ne\\"
      "tekstitiedostona alla mainitusta paikasta.\\"
      "Lisätietoja tästä löytyy tämän version\\"
      "julkaisutiedoista.",
      "Records played with earlier versions of the game are no longer valid.\\"
      "If you still want to view your old records, you can find them\\"
      "as a text file at the location below.\\"
      "More information about this can be found in the release notes\\"
      "of this version.",
      "Рекорды, установленные в прежних версиях игры, больше не действуют.\\"
      "Если вы хотите посмотреть старые рекорды, они сохранены\\"
      "в текстовом файле по указанному ниже пути.\\"
      "Подробнее об этом читайте в примечаниях к выпуску\\"
      "этой версии.",
      "Рекорди, встановлені в попередніх версіях гри, більше не дійсні.\\"
      "Якщо ви хочете переглянути старі рекорди, вони збережені\\"
      "в текстовому файлі за вказаним нижче шляхом.\\"
      "Докладніше про це читайте в примітках до випуску\\"
      "цієї версії."}},

    // Support notice. 1469 is the page that a click on the notice opens:
    // a page shipped with the game, Finnish or English.
    {1468,
     {"Tue Pro Vetrki 2 -pelin kehitystä", "Support Pro Vetrki 2 game development",
      "Поддержите разработку Pro Vetrki 2", "Підтримайте розробку Pro Vetrki 2"}},
    {1469, {"support_fi.html", "support_en.html", "support_en.html", "support_en.html"}},
    {1470,
     {"Pro Vetrki 2 on saatavilla tekijöiden verkkosivuilta,\\"
      "ja sen lataaminen ja käyttö on ilmaista.\\"
      "\\"
      "Jos pidät pelistä ja haluat tukea sen kehitystä,\\"
      "voit lahjoittaa rahaa. Napsauta TÄSTÄ, niin\\"
      "verkkoselain avaa pelin kotisivun, josta löydät\\"
      "tarkemmat tiedot ja maksupalvelun\\"
      "lahjoituspainikkeen.\\"
      "\\"
      "Lahjoitukset käytetään ainoastaan pelin\\"
      "tekemisen kuluihin.\\"
      "\\"
      "Kiitos kaikille tukijoille! Avullanne pyrimme\\"
      "pitämään pelin jatkossakin ilmaisena.\\"
      "\\"
      "Talvero Products\\",
      "Pro Vetrki 2 is available on the makers' web site,\\"
      "and it is free of charge to download and use.\\"
      "\\"
      "If you like the game and want to support its\\"
      "development, you can donate money to the makers.\\"
      "Click HERE to open the web browser at the game's\\"
      "home page, where you find the details and the\\"
      "donate button of a payment service.\\"
      "\\"
      "All donations are used only for the costs of\\"
      "making the game.\\"
      "\\"
      "Thank you to all supporters! With your help\\"
      "we wish to keep the game free of charge\\"
      "also in the future.\\"
      "\\"
      "Talvero Products\\",
      "Игра Pro Vetrki 2 доступна на сайте её создателей,\\"
      "её можно бесплатно скачать и использовать.\\"
      "\\"
      "Если вам нравится игра и вы хотите поддержать\\"
      "её развитие, вы можете сделать пожертвование.\\"
      "Нажмите ЗДЕСЬ, чтобы открыть в браузере\\"
      "домашнюю страницу игры с подробностями\\"
      "и кнопкой пожертвования платёжного сервиса.\\"
      "\\"
      "Все пожертвования идут только на расходы\\"
      "по созданию игры.\\"
      "\\"
      "Спасибо всем, кто нас поддерживает! Мы хотим,\\"
      "чтобы игра и дальше оставалась бесплатной.\\"
      "\\"
      "Talvero Products",
      "Гра Pro Vetrki 2 доступна на сайті її розробників,\\"
      "її можна безкоштовно завантажити й використовувати.\\"
      "\\"
      "Якщо вам подобається гра і ви хочете підтримати\\"
      "її розвиток, ви можете зробити пожертву.\\"
      "Натисніть ТУТ, щоб відкрити в браузері\\"
      "домашню сторінку гри з подробицями\\"
      "та кнопкою пожертви платіжного сервісу.\\"
      "\\"
      "Усі пожертви йдуть лише на витрати\\"
      "на створення гри.\\"
      "\\"
      "Дякуємо всім, хто нас підтримує! Ми хочемо,\\"
      "щоб гра й надалі залишалася безкоштовною.\\"
      "\\"
      "Talvero Products"}},

    // Information on official network records.
    {1471,
     {"Tietoa virallisista verkkoennätyksistä", "Information about official network records",
      "Информация об официальных сетевых рекордах", "Інформація про офіційні мережеві рекорди"}},
    {1472,
     {"[ Lue lisää julkaisutiedoista. Napsauta tästä. ]",
      "[ Read more from the release note. Click here. ]",
      "[ Подробнее в примечаниях к выпуску. Нажмите здесь. ]",
      "[ Докладніше в примітках до випуску. Натисніть тут. ]"}},
    {1473, {"Jatka", "Continue", "Продолжить", "Продовжити"}},
    {1474,
     {"Älä näytä tätä jatkossa.", "Do not show this in the future.", "Больше не показывать.",
      "Більше не показувати."}},
    {1475,
     {"Pro Vetrki 2:n virallisten verkkoennätysten yhteenveto:\\"
      "\\"
      "1. Sinun on käytettävä pelaajaprofiilia ja luotava sille\\"
      "   ennätystili Pelaajaprofiili-valikossa. Tarvitset sähköpostiosoitteen.\\"
      "   Verkkoennätykset eivät ole käytössä vieraana pelattaessa.\\"
      "2. Vain virallisilla ennätysisännillä pelatut tulokset\\"
      "   kelpaavat verkkoennätyslistalle.\\"
      "3. Yksinpelien tulokset eivät koskaan päädy\\"
      "   verkkoennätyslistalle.\\"
      "\\"
      "Onnea ennätysjahtiin!",
      "Pro Vetrki 2 official network records summary:\\"
      "\\"
      "1. You must use a player profile and create a records account\\"
      "   for it in the player setup menu. An e-mail address is needed.\\"
      "   Network records are not available when playing as a guest.\\"
      "2. Only results played on official records hosts qualify\\"
      "   for the network records list.\\"
      "3. Results of single-player games never go to the network\\"
      "   records list.\\"
      "\\"
      "Good luck in the record hunt!",
      "Сводка официальных сетевых рекордов Pro Vetrki 2:\\"
      "\\"
      "1. Нужно использовать профиль игрока и создать для него\\"
      "   учётную запись рекордов в меню профиля игрока.\\"
      "   Для этого нужен адрес e-mail. При игре гостем\\"
      "   сетевые рекорды недоступны.\\"
      "2. В список сетевых рекордов попадают только результаты,\\"
      "   сыгранные на официальных хостах рекордов.\\"
      "3. Результаты одиночных игр никогда не попадают\\"
      "   в список сетевых рекордов.\\"
      "\\"
      "Удачной охоты за рекордами!",
      "Підсумок офіційних мережевих рекордів Pro Vetrki 2:\\"
      "\\"
      "1. Потрібно використовувати профіль гравця і створити для нього\\"
      "   обліковий запис рекордів у меню профілю гравця (потрібен e-mail).\\"
      "   Під час гри гостем мережеві рекорди недоступні.\\"
      "2. До списку мережевих рекордів потрапляють лише результати\\"
      "   з офіційних хостів рекордів.\\"
      "3. Результати одиночних ігор ніколи не потрапляють\\"
      "   до списку мережевих рекордів.\\"
      "\\"
      "Успішного полювання на рекорди!"}},

    // Terms of use; 1476 and 1479 belong to the mobile edition. The
    // Finnish 1479 and 1480 take two lines and end with a blank.
    {1476,
     {"Pro Vetrki 2 Mobile -käyttöehdot", "Pro Vetrki 2 Mobile terms of usage",
      "Условия использования\\Pro Vetrki 2 Mobile", "Умови використання Pro Vetrki 2 Mobile"}},
    {1477,
     {"Pro Vetrki 2 -käyttöehdot", "Pro Vetrki 2 terms of usage",
      "Условия использования Pro Vetrki 2", "Умови використання Pro Vetrki 2"}},
    {1478,
     {"Näytä käyttöehdot painamalla tästä...", "Show the terms of usage by pressing here...",
      "Нажмите здесь, чтобы открыть условия...", "Натисніть тут, щоб відкрити умови..."}},
    {1479,
     {"Yllä oleva linkki avaa Pro Vetrki 2 Mobile -pelin käyttöehdot.\\"
      "Lue ja hyväksy ne, jotta voit jatkaa peliin. ",
      "The link above opens the terms of usage for the game\\"
      "Pro Vetrki 2 Mobile. Please read and accept them\\"
      "to continue to the game.",
      "Ссылка выше открывает условия использования игры\\"
      "Pro Vetrki 2 Mobile. Прочитайте и примите их,\\"
      "чтобы продолжить игру.",
      "Посилання вище відкриває умови використання гри\\"
      "Pro Vetrki 2 Mobile. Прочитайте та прийміть їх,\\"
      "щоб продовжити гру."}},
    {1480,
     {"Yllä oleva linkki avaa Pro Vetrki 2 -pelin käyttöehdot.\\"
      "Lue ja hyväksy ne, jotta voit jatkaa peliin. ",
      "The link above opens the terms of usage for the game\\"
      "Pro Vetrki 2. Please read and accept them\\"
      "to continue to the game.",
      "Ссылка выше открывает условия использования игры\\"
      "Pro Vetrki 2. Прочитайте и примите их,\\"
      "чтобы продолжить игру.",
      "Посилання вище відкриває умови використання гри\\"
      "Pro Vetrki 2. Прочитайте та прийміть їх,\\"
      "щоб продовжити гру."}},
    {1481,
     {"KYLLÄ, hyväksyn käyttöehdot", "YES, I accept the terms of usage",
      "ДА, я принимаю условия использования", "ТАК, я приймаю умови використання"}},
    {1482,
     {"EN, en hyväksy käyttöehtoja", "NO, I do not accept the terms of usage",
      "НЕТ, я не принимаю условия использования", "НІ, я не приймаю умови використання"}},

    // Local network game help; 1496 quotes the menu item of text 179.
    {1495,
     {"Lähiverkkopelin ohje", "Local network game help", "Справка по локальной игре",
      "Довідка з локальної гри"}},
    {1496,
     {"LÄHIVERKKOPELIN ISÄNNÖINTI:\\"
      "- Luo Wifi-yhteyspiste tai liity olemassa olevaan.\\"
      "- Varmista, että kaikki pelaajat voivat liittyä\\"
      "  samaan yhteyspisteeseen.\\"
      "- Luo lähiverkkopelin isäntä.\\"
      "Huom: Jotkin puhelimet eivät voi isännöidä peliä\\"
      "saman puhelimen luomassa Wifissä. Käytä silloin\\"
      "toisen puhelimen tai laitteen luomaa Wifiä.\\"
      "\\"
      "LÄHIVERKKOPELIIN LIITTYMINEN:\\"
      "- Liity samaan yhteyspisteeseen kuin isäntä.\\"
      "- Valitse \"Liity lähiverkkopeliin\".\\"
      "- Valitse peli listalta.",
      "HOSTING A LOCAL NETWORK GAME:\\"
      "- Create a Wifi hotspot or join an existing one.\\"
      "- Make sure that all the players can connect\\"
      "  to the same hotspot.\\"
      "- Create a local network game host.\\"
      "Note: Some phones cannot host a game in a Wifi\\"
      "created by the same phone. In that case use a Wifi\\"
      "created by another phone or device.\\"
      "\\"
      "JOINING A LOCAL NETWORK GAME:\\"
      "- Join the same hotspot as the host.\\"
      "- Select \"Join local network game\".\\"
      "- Select the game from the list.",
      "СОЗДАНИЕ ИГРЫ В ЛОКАЛЬНОЙ СЕТИ:\\"
      "- Создайте точку доступа Wifi или подключитесь к ней.\\"
      "- Убедитесь, что все игроки могут подключиться\\"
      "  к той же точке доступа.\\"
      "- Создайте хост игры в локальной сети.\\"
      "Примечание: некоторые телефоны не могут быть хостом\\"
      "в сети Wifi, созданной этим же телефоном. Тогда\\"
      "используйте Wifi другого телефона или устройства.\\"
      "\\"
      "ПОДКЛЮЧЕНИЕ К ИГРЕ В ЛОКАЛЬНОЙ СЕТИ:\\"
      "- Подключитесь к той же точке доступа, что и хост.\\"
      "- Выберите \"Войти в игру в локальной сети\".\\"
      "- Выберите игру из списка.",
      "СТВОРЕННЯ ГРИ В ЛОКАЛЬНІЙ МЕРЕЖІ:\\"
      "- Створіть точку доступу Wifi або підключіться\\"
      "  до наявної.\\"
      "- Переконайтеся, що всі гравці можуть підключитися\\"
      "  до тієї ж точки доступу.\\"
      "- Створіть хост гри в локальній мережі.\\"
      "Примітка: деякі телефони не можуть бути хостом\\"
      "у мережі Wifi, створеній цим самим телефоном.\\"
      "У такому разі використовуйте Wifi, створену\\"
      "іншим телефоном або пристроєм.\\"
      "\\"
      "ПІДКЛЮЧЕННЯ ДО ГРИ В ЛОКАЛЬНІЙ МЕРЕЖІ:\\"
      "- Підключіться до тієї ж точки доступу, що й хост.\\"
      "- Оберіть \"Увійти в гру в локальній мережі\".\\"
      "- Оберіть гру зі списку."}},
    {1497, {"Takaisin", "Back", "Назад", "Назад"}},

    // Save-failure warnings.
    {1498,
     {"Tila ei riitä asetusten tallentamiseen!", "Not enough space available to save settings!",
      "Недостаточно места для сохранения настроек!",
      "Недостатньо місця для збереження налаштувань!"}},
    {1499,
     {"Tila ei riitä ennätysten tallentamiseen!", "Not enough space available to save records!",
      "Недостаточно места для сохранения рекордов!", "Недостатньо місця для збереження рекордів!"}},
    {1500,
     {"Tila ei riitä asetusten ja ennätysten tallentamiseen!",
      "Not enough space available to save settings and records!",
      "Недостаточно места для сохранения настроек и рекордов!",
      "Недостатньо місця для збереження налаштувань і рекордів!"}},

    // A title for waiting.
    {1501,
     {"Pro Vetrki 2 - odota...", "Pro Vetrki 2 - please wait...", "Pro Vetrki 2 - подождите...",
      "Pro Vetrki 2 - зачекайте..."}},
};
} // namespace

// The length comes from the array itself, at present 210 rows (203 up to 1482 and 7 from 1495), so
// adding or removing a row needs no change here. std::size takes the array, not a pointer to it,
// so kRows must stay a true array for this line to compile. kRows has static storage, so its
// address stays valid for the whole run even though its name is hidden in the unnamed namespace. A
// const at namespace scope has internal linkage by default, so other source files can link to this
// name only where an earlier declaration, such as one in an included header, makes it extern.
const TextContentRange g_texts_1280_1501 = {kRows, std::size(kRows)};
