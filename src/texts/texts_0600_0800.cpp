/*
 * Holds the four-language texts for ids 600 to 800 as one constant array and hands it out as a
 * single range of pointer and count. The array itself is private to this unit;
 * TextTable::fillTexts reaches it through the range, walks the rows and stores each text under the
 * row's own id and the language's position. Nothing here runs by itself, and the order of the four
 * strings in a row decides which language a text belongs to.
 */
#include "texts/text_content.h"
#include <iterator>

// Player profiles, the network-records account, the challenge screens and
// prizes, and the tutorial levels of the challenge table. Order: Finnish,
// English, Russian, Ukrainian. No text of this range holds a line break.
namespace {
// Ids 616 and 667 have no row, so position and id drift apart: 617 is at index 16. Find rows by
// id, not as 600 + index. The tutorial levels go in steps of four, a description and its goals:
// level n of the first set starts at 713 + 4 x (n - 1), so level 4 is 725 with goals 726 to 728;
// the second set starts at 756. Repeated wording such as 727, 731 and 743 keeps separate ids for
// that reason. Neighbouring string literals join, so a lost comma merges two languages, moves the
// later ones and leaves the last null.
const TextContentRow kRows[] = {
    // New profile and account changes.
    {600,
     {"Uuden pelaajan nimi:", "Name of a new player:", "Имя нового игрока:", "Ім'я нового гравця"}},
    {601,
     {"Tilin vaihtaminen nollaa haastepelien tilanteen",
      "Changing the account will reset the challenge game status.",
      "Смена учётной записи сбросит прогресс испытаний.",
      "Зміна облікового запису скине прогрес випробувань."}},
    {602,
     {"ja uusi tilanne haetaan palvelimelta. Haluatko jatkaa?",
      "New account status is taken from server. Do you want to continue?",
      "Новое состояние будет загружено с сервера. Продолжить?",
      "Новий стан буде завантажено з сервера. Продовжити?"}},
    {603,
     {"Haluatko varmasti vaihtaa toiseen tiliin?",
      "Are you sure you want to switch to another account?",
      "Вы уверены, что хотите перейти на другую учётную запись?",
      "Ви впевнені, що хочете перейти на інший обліковий запис?"}},
    {604, {"salasanan nollaus", "resetting password", "сброс пароля", "скидання пароля"}},

    // Profile table and the network-records account rows.
    {605, {"<...>", "<...>", "<...>", "<...>"}},
    {606, {"Nimi:", "Name:", "Имя:", "Ім'я:"}},
    {607, {"Kansallisuus:", "Nationality:", "Страна:", "Країна:"}},
    {608, {"Vaatteiden väri:", "Clothes color:", "Цвет одежды:", "Колір одягу:"}},
    {609, {"Salasanasuojaus:", "Password protection:", "Защита паролем:", "Захист паролем:"}},
    {610, {"Joukkue:", "Team name:", "Команда:", "Команда:"}},
    {611, {"Joukkueen salasana:", "Team password:", "Пароль команды:", "Пароль команди:"}},
    {612, {"Puhenäytteet:", "Speech sample set:", "Набор голосов:", "Набір голосів:"}},
    {613, {"Kuuntele puhenäyte", "Listen speech sample", "Прослушать голос", "Прослухати голос"}},
    {614, {"Peliasetukset:", "Game settings:", "Настройки игры:", "Налаштування гри:"}},
    {615, {"Verkkoennätykset:", "Network records:", "Сетевые рекорды:", "Мережеві рекорди:"}},
    {617,
     {"<Luo uusi tili..>", "<Create a new account..>", "<Создать учётную запись..>",
      "<Створити обліковий запис..>"}},
    {618,
     {"<Käytä olemassa olevaa tiliä..>", "<Use an existing account..>",
      "<Существующая учётная запись..>", "<Наявний обліковий запис..>"}},
    {619, {"<LÄHETÄ PYYNTÖ>", "<SEND THE REQUEST>", "<ОТПРАВИТЬ ЗАПРОС>", "<НАДІСЛАТИ ЗАПИТ>"}},
    {620, {"Sähköposti", "E-mail", "E-mail", "E-mail"}},
    {621,
     {"Sähköposti uutta tiliä varten", "E-mail for creating a new account",
      "E-mail для новой учётной записи", "E-mail для нового облікового запису"}},
    {622,
     {"Olemassa olevan tilin sähköposti", "E-mail of existing account",
      "E-mail существующей записи", "E-mail наявного облікового запису"}},
    {623, {"Nimimerkki", "Nick", "Ник", "Нік"}},
    {624, {"Salasana", "Password", "Пароль", "Пароль"}},
    {625, {"Tilin tila", "Account state:", "Состояние записи:", "Стан запису:"}},
    {626, {"<KIRJAUDU>", "<SIGN IN>", "<ВОЙТИ>", "<УВІЙТИ>"}},
    {627, {"Kirjautuminen OK", "Signed in OK", "Вход выполнен", "Вхід виконано"}},
    {628,
     {"Väärä sähköposti tai salasana", "Invalid mail or password", "Неверный e-mail или пароль",
      "Невірний e-mail або пароль"}},
    {629, {"Kirjautuminen peruttu", "Login cancelled", "Вход отменён", "Вхід скасовано"}},
    {630,
     {"Tiliä ei aktivoitu (tarkista sähköposti)", "Account not activated (check mail)",
      "Запись не активирована (проверьте почту)", "Запис не активовано (перевірте пошту)"}},
    {631,
     {"Verkkoennätykset käytössä", "Network records in use", "Сетевые рекорды включены",
      "Мережеві рекорди увімкнено"}},
    {632,
     {"Virallinen ennätysisäntä", "Official records host", "Официальный хост рекордов",
      "Офіційний хост рекордів"}},
    {633,
     {"<HAE ENNÄTYSISÄNNÄKSI>", "<APPLY FOR RECORDS HOST>", "<ЗАЯВКА НА ХОСТ РЕКОРДОВ>",
      "<ЗАЯВКА НА ХОСТ РЕКОРДІВ>"}},
    {634, {"<Muokkaa...>", "<Edit...>", "<Изменить...>", "<Змінити...>"}},

    // Captions and checks of the profile editor.
    {635, {"Pelaajan nimi:", "Player name:", "Имя игрока:", "Ім'я гравця:"}},
    {636, {"Kansallisuus:", "Nationality:", "Страна:", "Країна:"}},
    {637, {"Anna uusi salasana:", "Set a new password:", "Новый пароль:", "Новий пароль:"}},
    {638, {"Vahvista salasana:", "Verify the password:", "Повторите пароль:", "Повторіть пароль:"}},
    {639, {"Joukkueen nimi:", "Team name:", "Имя команды:", "Назва команди:"}},
    {640,
     {"Joukkueen salasana (verkkopeli):", "Team password (network game):",
      "Пароль команды (сетевая игра):", "Пароль команди (мережева гра):"}},
    {641,
     {"Salasanat eivät täsmänneet.", "Passwords did not match.", "Пароли не совпали.",
      "Паролі не збіглися."}},

    // Profile passwords and removal.
    {642, {"Salasana:", "Password:", "Пароль:", "Пароль:"}},
    {643,
     {"Salasanaa ei hyväksytty.", "Password is not accepted.", "Пароль не принят.",
      "Пароль не прийнято."}},
    {644,
     {"Unohtuiko? Haluatko tyhjentää salasanan?", "Forgotten? Do you want to clear the password?",
      "Забыли? Сбросить пароль?", "Забули? Скинути пароль?"}},
    {645,
     {"Pelaajan salasana on tyhjennetty.", "Player password has been cleared.",
      "Пароль игрока сброшен.", "Пароль гравця скинуто."}},
    {646,
     {"Haluatko poistaa pelaajan?", "Do you want to remove the player?", "Удалить игрока?",
      "Видалити гравця?"}},
    {647,
     {"Pelaajan salasana tyhjennetään odotusajan jälkeen.",
      "Player password will be cleared after timeout.",
      "Пароль игрока будет сброшен по истечении времени.",
      "Пароль гравця буде скинуто після очікування."}},
    {648,
     {"Tämän ikkunan on oltava aktiivisena koko ajan.",
      "This window must be kept active all the time.",
      "Это окно должно всё время оставаться активным.",
      "Це вікно має весь час залишатися активним."}},

    // Default equipment.
    {649,
     {"Pelin oletusvarusteet", "Default equipment for the game", "Снаряжение по умолчанию",
      "Спорядження за замовчуванням"}},
    {650,
     {"Ladataan, odota hetki...", "Loading, please wait...", "Загрузка, подождите...",
      "Завантаження, зачекайте..."}},
    {651, {"Aloitusvapa", "Initial rod", "Начальная удочка", "Початкова вудка"}},
    {652, {"Aloituskaira", "Initial drill", "Начальный бур", "Початковий бур"}},

    // Challenge screens.
    {653, {"Haastepelit", "Challenge Mode", "Режим испытаний", "Режим випробувань"}},
    {654, {"Taso", "Level", "Уровень", "Рівень"}},
    {655, {"Haastepeli", "Challenge game", "Испытание", "Випробування"}},
    {656, {"Tehtävä", "Task", "Задание", "Завдання"}},
    {657, {"Lisätehtävät:", "Additional tasks:", "Бонусные задания:", "Додаткові завдання:"}},
    {658, {"OK", "OK", "ОК", "OK"}},
    {659, {"Aloita", "Start", "Старт", "Старт"}},
    {660, {"Info", "Info", "Инфо", "Інфо"}},
    {661, {"Takaisin", "Back", "Назад", "Назад"}},
    {662, {"Jatka", "Continue", "Далее", "Далі"}},
    {663,
     {"Lukittu. Suorita edellinen haastepeli avataksesi tämän.",
      "Locked. Please complete the previous challenge game to unlock this.",
      "Закрыто. Пройдите предыдущее испытание, чтобы открыть это.",
      "Заблоковано. Пройдіть попереднє випробування, щоб відкрити це."}},
    {664,
     {"Virhe. Tarvittavia järvitiedostoja puuttuu. Kokeile asentaa peli uudelleen.",
      "Error. Required lake files are missing. Please try re-installing the game.",
      "Ошибка. Отсутствуют нужные файлы озёр. Попробуйте переустановить игру.",
      "Помилка. Бракує потрібних файлів озер. Спробуйте перевстановити гру."}},
    // 665, a blank, the star count and 666 make one sentence.
    {665,
     {"Seuraava erikoispalkinto, kun sinulla on yhteensä",
      "Next special prize when your total star count is",
      "Следующий особый приз при общем числе звёзд", "Наступний особливий приз, коли у вас буде"}},
    {666, {" tähteä.", ".", ".", " зірок загалом."}},
    {668, {"Uusi", "New", "Новый", "Новий"}},
    {669,
     {"Vinkki: Jos pelaat peliä useilla laitteilla,",
      "Tip: If you play the game with multiple devices,",
      "Совет: если вы играете на нескольких устройствах,",
      "Порада: якщо ви граєте на кількох пристроях,"}},
    {670,
     {"luo verkkoennätystili, jotta haastepelien", "create a network records account to keep the",
      "создайте учётную запись сетевых рекордов, чтобы",
      "створіть обліковий запис мережевих рекордів, щоб"}},
    {671,
     {"tilanne pysyy samana kaikissa laitteissa.",
      "challenge game status in sync between the devices.",
      "прогресс испытаний совпадал на всех устройствах.",
      "прогрес випробувань збігався на всіх пристроях."}},
    {672, {"Näytä palkinnot...", "Show prizes...", "Показать призы...", "Показати призи..."}},
    {673,
     {"Haastepelien palkintosi", "Your challenge game prizes", "Ваши призы за испытания",
      "Ваші призи за випробування"}},
    {674, {"tähteä", "stars", "звёзд", "зірок"}},

    // Prize conditions and prize kinds.
    {675, {"Harjoitustaso I", "Tutorial level I", "Обучающий уровень I", "Навчальний рівень I"}},
    {676,
     {"Harjoitustaso I, kaikki tähdet", "Tutorial level I, all stars",
      "Обучающий уровень I, все звёзды", "Навчальний рівень I, усі зірки"}},
    {677, {"Harjoitustaso II", "Tutorial level II", "Обучающий уровень II", "Навчальний рівень II"}},
    {678,
     {"Harjoitustaso II, kaikki tähdet", "Tutorial level II, all stars",
      "Обучающий уровень II, все звёзды", "Навчальний рівень II, усі зірки"}},
    {679, {"Kilpailutaso I", "Tournament level I", "Турнирный уровень I", "Турнірний рівень I"}},
    {680,
     {"Kilpailutaso I, kaikki tähdet", "Tournament level I, all stars",
      "Турнирный уровень I, все звёзды", "Турнірний рівень I, усі зірки"}},
    {681, {"Kilpailutaso II", "Tournament level II", "Турнирный уровень II", "Турнірний рівень II"}},
    {682,
     {"Kilpailutaso II, kaikki tähdet", "Tournament level II, all stars",
      "Турнирный уровень II, все звёзды", "Турнірний рівень II, усі зірки"}},
    {683,
     {"Kilpailutaso III", "Tournament level III", "Турнирный уровень III", "Турнірний рівень III"}},
    {684,
     {"Kilpailutaso III, kaikki tähdet", "Tournament level III, all stars",
      "Турнирный уровень III, все звёзды", "Турнірний рівень III, усі зірки"}},
    {685, {"Kaikki tähdet", "All stars", "Все звёзды", "Усі зірки"}},
    // Prize kind labels: 686 + kind.
    {686, {"Asu", "Outfit", "Костюм", "Костюм"}},
    {687, {"Kaira", "Drill", "Ледобур", "Льодобур"}},
    {688, {"Järvi", "Lake", "Озеро", "Озеро"}},
    {689, {"Puhenäytteet", "Speech sample set", "Набор голосов", "Набір голосів"}},
    {690, {"Cup-kisa", "Cup", "Кубок", "Кубок"}},

    // Prize names: two lakes, then outfits.
    {691, {"Venäinlampi", "Venäinlampi", "КУБОК VENAINLAMPI", "Venäinlampi"}},
    {692, {"Matojoki", "Matojoki", "КУБОК MATOJOKI", "Matojoki"}},
    {693, {"Musta liekki", "Black flame", "Чёрное пламя", "Чорне полум'я"}},
    {694, {"Merirosvo", "Pirate", "Пират", "Пірат"}},
    {695, {"Ninja", "Ninja", "Ниндзя", "Ніндзя"}},
    {696, {"Tuomari", "Referee", "Судья", "Суддя"}},
    {697, {"Vanki", "Prisoner", "Узник", "В'язень"}},
    {698, {"Joulupukki", "Santa Clause", "Санта-Клаус", "Санта-Клаус"}},
    {699, {"Tarzan", "Tarzan", "Тарзан", "Тарзан"}},
    {700, {"Athos", "Athos", "Атос", "Атос"}},
    {701, {"Jeti", "Jeti", "Йети", "Єті"}},
    {702, {"Ruskea peto", "Brown beast", "Бурый зверь", "Бурий звір"}},
    {703, {"Possu", "Piggy", "Хрюша", "Порося"}},

    // Results of a challenge level.
    {704,
     {"Hienoa! Jatka seuraavaan haasteeseen.", "Great job! Continue to the next challenge.",
      "Отлично! Переходите к следующему испытанию.",
      "Чудово! Переходьте до наступного випробування."}},
    {705,
     {"Hienoa! Se oli tämän haasteen viimeinen kilpailu.",
      "Great job! That was the last competition in this challenge.",
      "Отлично! Это было последнее соревнование этого испытания.",
      "Чудово! Це було останнє змагання цього випробування."}},
    {706,
     {"Valitettavasti et voittanut uusia tähtiä.", "Sorry, you didn't win any new stars.",
      "Увы, новых звёзд вы не получили.", "На жаль, нових зірок ви не здобули."}},
    {707,
     {"Hyvin tehty! Voitit uuden tähden!", "Well done! You won a new star!",
      "Молодец! Вы получили новую звезду!", "Молодець! Ви здобули нову зірку!"}},
    {708,
     {"Erinomaista! Voitit kaikki kolme tähteä!", "Excellent! You won all three stars!",
      "Превосходно! Вы получили все три звезды!", "Чудово! Ви здобули всі три зірки!"}},
    {709,
     {"Hienoa! Sinulla on kaikki kolme tähteä.", "Great! You have all three stars.",
      "Отлично! У вас все три звезды.", "Чудово! У вас усі три зірки."}},
    {710,
     {"Harmi, pakollinen tehtävä jäi suorittamatta. Yritä uudelleen ja muista, että kalojen "
      "aktiivisuus vaihtelee pelistä toiseen.",
      "Too bad, the mandatory task was not completed. Try again, and remember that fish activity "
      "varies from game to game.",
      "Жаль, обязательное задание не выполнено. Попробуйте ещё раз и помните, что активность рыбы "
      "меняется от игры к игре.",
      "Шкода, обов'язкове завдання не виконано. Спробуйте ще раз і пам'ятайте, що активність риби "
      "змінюється від гри до гри."}},
    {711,
     {"Yritä voittaa lisää tähtiä.", "Try to win additional stars.",
      "Попробуйте получить ещё звёзды.", "Спробуйте здобути ще зірки."}},

    // Tutorial level I: a description and three goal texts per level.
    {712, {"Harjoitustaso I", "Tutorial level I", "Обучающий уровень I", "Навчальний рівень I"}},
    {713,
     {"Tervetuloa Pro Vetrkiin! Aloitetaan perusasioista: kävele jäälle, kairaa reikä haluamaasi "
      "paikkaan ja laske viehe veteen. Suorita lisätehtävät, niin voitat lisää tähtiä.",
      "Welcome to Pro Vetrki! Let's start with the basics: walk onto the ice, drill a hole at a "
      "place of your choice and drop the lure into the water. Complete the additional tasks to "
      "win more stars.",
      "Добро пожаловать в Pro Vetrki! Начнём с основ: выйдите на лёд, пробурите лунку в любом "
      "месте и опустите приманку в воду. Выполняйте дополнительные задания, чтобы получить больше "
      "звёзд.",
      "Ласкаво просимо до Pro Vetrki! Почнімо з основ: вийдіть на лід, пробуріть лунку в "
      "будь-якому місці й опустіть приманку у воду. Виконуйте додаткові завдання, щоб здобути "
      "більше зірок."}},
    {714,
     {"Mene jäälle, kairaa reikä, laske viehe reikään",
      "Go onto ice, drill a hole, drop lure into the hole",
      "Выйдите на лёд, пробурите лунку, опустите в неё приманку",
      "Вийдіть на лід, пробуріть лунку, опустіть у неї приманку"}},
    {715, {"Pyydä kala", "Catch a fish", "Поймайте рыбу", "Зловіть рибу"}},
    {716,
     {"Pyydä 2 eri kalalajia", "Catch 2 different fish species", "Поймайте 2 разных вида рыб",
      "Зловіть 2 різні види риб"}},
    {717,
     {"Hienoa! Seuraava haaste on löytää kalat. Kun saat kalan, tuo se takaisin lähtöalueelle, "
      "jossa saalis punnitaan ja kirjataan.",
      "Well done! The next challenge is to find the fish. When you catch a fish, bring it back to "
      "the start area, where the catch is weighed and registered.",
      "Отлично! Следующая задача: найти рыбу. Пойманную рыбу нужно принести в стартовую зону, где "
      "улов взвешивают и регистрируют.",
      "Чудово! Наступне завдання: знайти рибу. Спійману рибу треба принести до стартової зони, де "
      "улов зважують і реєструють."}},
    {718,
     {"Pyydä kala ja palaa lähtöalueelle punnitukseen",
      "Catch a fish and return to the start area for weighing",
      "Поймайте рыбу и вернитесь в стартовую зону на взвешивание",
      "Зловіть рибу й поверніться до стартової зони на зважування"}},
    {719,
     {"Pyydä vähintään 250 g painava kala", "Catch a fish with weight 250 g or more",
      "Поймайте рыбу весом от 250 г", "Зловіть рибу вагою від 250 г"}},
    {720, {"Pyydä 5 kalaa", "Catch 5 fish", "Поймайте 5 рыб", "Зловіть 5 риб"}},
    {721,
     {"Seuraavaksi varusteet. Lähtöalueella voit vaihtaa kairan toisen kokoiseen. Tee sitten reikä "
      "ja vaihda toinen vapa, viehe ja syötti.",
      "Next, the equipment. At the start area you can change the drill to another size. Then make "
      "a hole and change to another rod, lure and bait.",
      "Теперь о снаряжении. В стартовой зоне можно сменить ледобур на другой размер. Затем "
      "сделайте лунку и смените удочку, приманку и наживку.",
      "Тепер про спорядження. У стартовій зоні можна змінити льодобур на інший розмір. Потім "
      "зробіть лунку й змініть вудку, приманку та наживку."}},
    {722,
     {"Vaihda kaira lähtöalueella. Vaihda vapa, viehe ja syöttilaji kalastusreiällä.",
      "Change the drill at start area. Change rod, lure, and bait type at a fishing hole.",
      "Смените ледобур в стартовой зоне. Смените удочку, приманку и наживку у лунки.",
      "Змініть льодобур у стартовій зоні. Змініть вудку, приманку й наживку біля лунки."}},
    {723,
     {"Pyydä kaloja kahdella eri vieheellä", "Catch fish with two different lures",
      "Поймайте рыбу на две разные приманки", "Зловіть рибу на дві різні приманки"}},
    {724,
     {"Pyydä kaloja kahdella eri vavalla", "Catch fish with two different rods",
      "Поймайте рыбу двумя разными удочками", "Зловіть рибу двома різними вудками"}},
    {725,
     {"Pelissä on muitakin järviä kuin Lehmilampi. Seuraava taso on Haapolahdella, ja jäällä on "
      "nyt kaksi kilpailijaa.",
      "The game has other lakes than Lehmilampi. The next level is on Haapolahti, and now there "
      "are two competitors on the ice.",
      "В игре есть и другие озёра, кроме Lehmilampi. Следующий уровень на Haapolahti, и теперь на "
      "льду два соперника.",
      "У грі є й інші озера, крім Lehmilampi. Наступний рівень на Haapolahti, і тепер на льоду "
      "два суперники."}},
    {726,
     {"Pelaa koko 10 min peli ja palaa lähtöalueelle ennen ajan loppumista",
      "Play full 10 min game and return to start area before the time runs out",
      "Сыграйте полную игру 10 мин и вернитесь в стартовую зону до конца времени",
      "Зіграйте повну гру 10 хв і поверніться до стартової зони до кінця часу"}},
    {727,
     {"Sijoitu tuloksissa toiseksi", "Be on the second place in the results",
      "Займите второе место в результатах", "Посядьте друге місце в результатах"}},
    {728, {"Voita kilpailu", "Win the competition", "Выиграйте соревнование", "Виграйте змагання"}},
    {729,
     {"Huomaa, että \"normaali\"-pelityypissä kiiskeä ei hyväksytä. Pelissä on useita "
      "pelityyppejä: seuraavalla tasolla lasketaan viisi suurinta kalaasi.",
      "Note that in the \"normal\" game type a ruffe is not an accepted fish. The game has "
      "several game types: in the next level, your five biggest fish count.",
      "Обратите внимание: в типе игры \"обычная\" ёрш не засчитывается. В игре несколько типов: "
      "на следующем уровне считаются пять ваших самых крупных рыб.",
      "Зверніть увагу: у типі гри \"звичайна\" йорж не зараховується. У грі кілька типів: на "
      "наступному рівні рахуються п'ять ваших найбільших риб."}},
    {730,
     {"Pelaa koko 10 min peli ja saa 5 kalaa", "Play a full 10 min game and get 5 fish",
      "Сыграйте полную игру 10 мин и поймайте 5 рыб", "Зіграйте повну гру 10 хв і зловіть 5 риб"}},
    {731,
     {"Sijoitu tuloksissa toiseksi", "Be on the second place in the results",
      "Займите второе место в результатах", "Посядьте друге місце в результатах"}},
    {732, {"Voita kilpailu", "Win the competition", "Выиграйте соревнование", "Виграйте змагання"}},
    {733,
     {"Oletko huomannut painikkeen, joka näyttää syvyyskartan? Syvyyskartan lukeminen voi olla "
      "ratkaisevaa kalojen löytämisessä. Käytä sitä nyt!",
      "Have you noticed the button that shows the depth map? Reading the depth map can be crucial "
      "in finding fish. Use it now!",
      "Вы заметили кнопку, которая показывает карту глубин? Умение читать карту глубин бывает "
      "решающим при поиске рыбы. Воспользуйтесь ею!",
      "Ви помітили кнопку, що показує карту глибин? Уміння читати карту глибин може бути "
      "вирішальним у пошуку риби. Скористайтеся нею!"}},
    {734, {"Pyydä 3 kalaa", "Catch 3 fish", "Поймайте 3 рыбы", "Зловіть 3 риби"}},
    {735, {"Pyydä 6 kalaa", "Catch 6 fish", "Поймайте 6 рыб", "Зловіть 6 риб"}},
    {736, {"Pyydä 9 kalaa", "Catch 9 fish", "Поймайте 9 рыб", "Зловіть 9 риб"}},
    {737,
     {"Syvyyskartasta on apua myös, kun järvi on jäätynyt laajoilta alueilta pohjaan asti. Etsi "
      "jään alta vettä ja saa sieltä kaloja.",
      "The depth map also helps where the lake is frozen to the bottom over large areas. Find "
      "water under the ice and catch fish there.",
      "Карта глубин помогает и там, где озеро на больших участках промёрзло до дна. Найдите воду "
      "подо льдом и ловите там рыбу.",
      "Карта глибин допомагає й там, де озеро на великих ділянках промерзло до дна. Знайдіть воду "
      "під льодом і ловіть там рибу."}},
    {738,
     {"Tee onnistunut reikä ja saa vähintään 3 kalaa",
      "Make a hole successfully and catch at least 3 fish",
      "Сделайте удачную лунку и поймайте не менее 3 рыб",
      "Зробіть вдалу лунку й зловіть щонайменше 3 риби"}},
    {739,
     {"Pyydä vähintään 500 g painava kala", "Catch a fish with weight 500 g or more",
      "Поймайте рыбу весом от 500 г", "Зловіть рибу вагою від 500 г"}},
    {740, {"Pyydä hauki", "Catch a pike", "Поймайте щуку", "Зловіть щуку"}},
    {741,
     {"Paljas jää ilman lunta on niin liukasta, ettei sillä voi juosta. Kalat voivat myös olla "
      "arempia, joten mieti tarkkaan ennen kuin kairaat turhia reikiä.",
      "Plain ice without snow is so slippery that running is impossible. The fish may also be "
      "more cautious, so think twice before drilling unnecessary holes.",
      "Голый лёд без снега так скользок, что бегать невозможно. Рыба тоже может быть осторожнее, "
      "так что подумайте, прежде чем бурить лишние лунки.",
      "Голий лід без снігу такий слизький, що бігати неможливо. Риба також може бути обережнішою, "
      "тож подумайте, перш ніж бурити зайві лунки."}},
    {742, {"Pyydä 5 kalaa", "Catch 5 fish", "Поймайте 5 рыб", "Зловіть 5 риб"}},
    {743,
     {"Sijoitu tuloksissa toiseksi", "Be on the second place in the results",
      "Займите второе место в результатах", "Посядьте друге місце в результатах"}},
    {744, {"Voita kilpailu", "Win the competition", "Выиграйте соревнование", "Виграйте змагання"}},
    {745,
     {"Joissain paikoissa on isoja kaloja, jotka irtoavat koukusta ja karkaavat herkemmin. "
      "Niemisjärvillä elää taimenia, kirjolohia ja puronieriöitä. Ne ottavat raitalusikkaan, "
      "mikrotasapainoihin tai iilimatoihin, syöttinä taikina tai katkarapu. Vavan ravistelu ja "
      "vieheen uittaminen houkuttelevat lisää kaloja.",
      "Some places have big fish, which are more eager to unhook themselves and escape. Trout, "
      "rainbow trout and brook trout live in the lake Niemisjärvi. They take a striped spoon, "
      "micro horizontals or leeches, with dough or shrimp as bait. Shaking the rod and making the "
      "lure swim attracts more fish.",
      "Кое-где водится крупная рыба, которая охотнее срывается с крючка и уходит. В озере "
      "Niemisjärvi живут кумжа, радужная и ручьевая форель. Они берут на полосатую блесну, "
      "микробалансиры или пиявок с тестом или креветкой в качестве наживки. Покачивание удочки и "
      "игра "
      "приманкой привлекают больше рыбы.",
      "Де-не-де водиться велика риба, яка охочіше зривається з гачка й тікає. В озері Niemisjärvi "
      "живуть кумжа, райдужна та струмкова форель. Вони беруть на смугасту блешню, мікробалансири "
      "чи п'явок, з тістом або креветкою як наживкою. Похитування вудкою та гра приманкою "
      "приваблюють більше риби."}},
    {746,
     {"Pyydä kirjolohi, taimen tai puronieriä", "Catch a rainbow trout, a trout or a brook trout",
      "Поймайте радужную форель, кумжу или ручьевую форель",
      "Зловіть райдужну форель, кумжу або струмкову форель"}},
    {747,
     {"Pyydä vähintään 1000 g painava kala", "Catch a fish with weight 1000 g or more",
      "Поймайте рыбу весом от 1000 г", "Зловіть рибу вагою від 1000 г"}},
    {748,
     {"Pyydä vähintään 1300 g painava kala", "Catch a fish with weight 1300 g or more",
      "Поймайте рыбу весом от 1300 г", "Зловіть рибу вагою від 1300 г"}},
    {749,
     {"Hienoa edistymistä! Tämän tason viimeinen kilpailu koskee kalastussyvyyttä. Siika on "
      "välillä syvänteissä ja välillä aivan jään alla, joten kokeile eri syvyyksiä ja käytä "
      "pieniä vieheitä, kuten morreja tai pystypilkkejä.",
      "Great progress! The last competition of this level is about fishing depth. Whitefish are "
      "sometimes in deep spots and sometimes just under the ice, so try different depths and use "
      "small lures such as mormyskas or vertical lures.",
      "Вы отлично продвигаетесь! Последнее соревнование уровня посвящено глубине ловли. Сиг бывает "
      "то на "
      "глубине, то прямо подо льдом, так что пробуйте разные глубины и мелкие приманки, например "
      "мормышки или вертикальные блёсны.",
      "Чудовий поступ! Останнє змагання рівня присвячене глибині лову. Сиг буває то на глибині, "
      "то просто під льодом, тож пробуйте різні глибини й дрібні приманки, як-от мормишки чи "
      "вертикальні блешні."}},
    {750, {"Pyydä 3 siikaa", "Catch 3 whitefish", "Поймайте 3 сига", "Зловіть 3 сиги"}},
    {751,
     {"Pyydä vähintään 400 g painava siika", "Catch a whitefish with weight 400 g or more",
      "Поймайте сига весом от 400 г", "Зловіть сига вагою від 400 г"}},
    {752, {"Pyydä 6 siikaa", "Catch 6 whitefish", "Поймайте 6 сигов", "Зловіть 6 сигів"}},

    // Prizes of tutorial level I.
    {753,
     {"Onnittelut, suoritit harjoitustason I! Palkintona saat nyt käyttöösi Tuomari-haalarin.",
      "Congratulations, you have completed tutorial level I! As a reward, the \"Referee\" "
      "overall is now available.",
      "Поздравляем, вы прошли обучающий уровень I! В награду вам доступен комбинезон \"Судья\".",
      "Вітаємо, ви пройшли навчальний рівень I! У нагороду вам доступний комбінезон \"Суддя\"."}},
    {754,
     {"Erinomaista, voitit kaikki harjoitustason I tähdet! Palkintona saat nyt käyttöösi Musta "
      "liekki -haalarin.",
      "Excellent, you won all stars of tutorial level I! As a reward, the \"Black flame\" overall "
      "is now available.",
      "Превосходно, вы собрали все звёзды обучающего уровня I! В награду вам доступен комбинезон "
      "\"Чёрное пламя\".",
      "Чудово, ви зібрали всі зірки навчального рівня I! У нагороду вам доступний комбінезон "
      "\"Чорне полум'я\"."}},

    // Tutorial level II.
    {755, {"Harjoitustaso II", "Tutorial level II", "Обучающий уровень II", "Навчальний рівень II"}},
    {756,
     {"Onnittelut, pääsit harjoitustasolle II! Seuraava aihe on syötit: käytössä on erivärisiä "
      "kärpäsentoukkia ja surviaisia. Saa kaloja eri syöteillä.",
      "Congratulations, you have reached tutorial level II! The next topic is baits: fly maggots "
      "of different colours and blood worms are in use. Catch fish with different baits.",
      "Поздравляем, вы на обучающем уровне II! Следующая тема: наживки. Доступны опарыши разных "
      "цветов и мотыль. Поймайте рыбу на разные наживки.",
      "Вітаємо, ви на навчальному рівні II! Наступна тема: наживки. Доступні опариші різних "
      "кольорів і мотиль. Зловіть рибу на різні наживки."}},
    {757,
     {"Kokeile kaikkia syöttejä", "Try all available baits", "Попробуйте все наживки",
      "Спробуйте всі наживки"}},
    {758,
     {"Pyydä kaloja kahdella eri syötillä", "Catch fish with two different baits",
      "Поймайте рыбу на две разные наживки", "Зловіть рибу на дві різні наживки"}},
    {759,
     {"Pyydä kaloja kaikilla eri syöteillä", "Catch fish with all different baits",
      "Поймайте рыбу на все виды наживки", "Зловіть рибу на всі види наживки"}},
    {760,
     {"Järvessä on useita kalalajeja. Seuraavaksi uusi pelityyppi, jossa tavoitteena on saada "
      "mahdollisimman monta eri lajia.",
      "The lake has several fish species. A new game type follows: the goal is to catch as many "
      "different species as possible.",
      "В озере водится несколько видов рыб. Далее новый тип игры: нужно поймать как можно больше "
      "разных видов.",
      "В озері водиться кілька видів риб. Далі новий тип гри: треба зловити якомога більше різних "
      "видів."}},
    {761,
     {"Pyydä 3 eri kalalajia", "Catch 3 different fish species", "Поймайте 3 разных вида рыб",
      "Зловіть 3 різні види риб"}},
    {762,
     {"Pyydä 4 eri kalalajia", "Catch 4 different fish species", "Поймайте 4 разных вида рыб",
      "Зловіть 4 різні види риб"}},
    {763,
     {"Pyydä 5 eri kalalajia", "Catch 5 different fish species", "Поймайте 5 разных видов рыб",
      "Зловіть 5 різних видів риб"}},
    {764,
     {"Tutustu tasapainopilkkeihin. Ne eivät tarvitse toukkia tai muuta syöttiä: vapaa "
      "liikuttamalla ne uivat, ja juuri se saa kalat iskemään. Kokeile eri tasapainoja ja saa "
      "niillä kaloja.",
      "Meet the horizontal lures. They need no maggots or other bait: moving the rod makes them "
      "swim, and that is what makes the fish attack. Try different horizontals and catch fish "
      "with them.",
      "Знакомьтесь: балансиры. Им не нужны опарыши или другая наживка: движения удочкой "
      "заставляют их плавать, и именно это провоцирует рыбу на атаку. Попробуйте разные балансиры "
      "и поймайте на них рыбу.",
      "Знайомтеся: балансири. Їм не потрібні опариші чи інша наживка: рухи вудкою змушують їх "
      "плавати, і саме це провокує рибу атакувати. Спробуйте різні балансири й зловіть на них "
      "рибу."}},
    {765,
     {"Pyydä kala tasapainopilkillä", "Catch fish with horizontal lure", "Поймайте рыбу на балансир",
      "Зловіть рибу на балансир"}},
    {766,
     {"Pyydä 5 kalaa tasapainopilkeillä", "Catch 5 fish with horizontal lures",
      "Поймайте 5 рыб на балансиры", "Зловіть 5 риб на балансири"}},
    {767,
     {"Pyydä 10 kalaa tasapainopilkeillä", "Catch 10 fish with horizontal lures",
      "Поймайте 10 рыб на балансиры", "Зловіть 10 риб на балансири"}},
    {768,
     {"Seuraava taso on Lapin joella. Nieriät pysyttelevät enimmäkseen suvannoissa, harjukset ja "
      "taimenet paikoissa, joissa vesi virtaa hitaasti. Yritä paikantaa eri lajit.",
      "The next level is on a river in Lapland. Arctic charrs keep mostly to still pools, "
      "graylings and trouts to places where the water flows slowly. Try to locate the different "
      "species.",
      "Следующий уровень на реке в Лапландии. Голец держится в основном в тихих плёсах, хариус и "
      "кумжа там, где вода течёт медленно. Попробуйте найти разные виды.",
      "Наступний рівень на річці в Лапландії. Голець тримається переважно тихих плес, харіус і "
      "кумжа там, де вода тече повільно. Спробуйте знайти різні види."}},
    {769, {"Pyydä nieriä", "Catch an arctic charr", "Поймайте гольца", "Зловіть гольця"}},
    {770,
     {"Pyydä nieriä ja harjus", "Catch an arctic charr and a grayling", "Поймайте гольца и хариуса",
      "Зловіть гольця й харіуса"}},
    {771,
     {"Pyydä nieriä, harjus ja taimen", "Catch an arctic charr, a grayling and a trout",
      "Поймайте гольца, хариуса и кумжу", "Зловіть гольця, харіуса й кумжу"}},
    {772,
     {"Seuraavalla kartalla on useita pienempiä lampia. Saa kala mahdollisimman monesta "
      "lammesta.",
      "The next map has several smaller ponds. Catch a fish from as many ponds as possible.",
      "На следующей карте несколько небольших прудов. Поймайте рыбу в как можно большем числе "
      "прудов.",
      "На наступній карті кілька невеликих ставків. Зловіть рибу в якомога більшій кількості "
      "ставків."}},
    {773,
     {"Pyydä kala kahdesta eri lammesta", "Catch a fish from two different ponds",
      "Поймайте рыбу в двух разных прудах", "Зловіть рибу у двох різних ставках"}},
    {774,
     {"Pyydä kala kolmesta eri lammesta", "Catch a fish from three different ponds",
      "Поймайте рыбу в трёх разных прудах", "Зловіть рибу у трьох різних ставках"}},
    {775,
     {"Pyydä kala neljästä eri lammesta", "Catch a fish from four different ponds",
      "Поймайте рыбу в четырёх разных прудах", "Зловіть рибу в чотирьох різних ставках"}},
    {776,
     {"Huomasitko, että kartalla on kaksi lähtöaluetta? Seuraavaksi samanlainen haaste, nyt "
      "pohjoiselta lähtöalueelta ja hieman vaikeampana.",
      "Did you notice that the map has two start areas? A similar challenge follows, now started "
      "from the northern start area and made a bit harder.",
      "Вы заметили, что на карте две стартовые зоны? Далее похожее испытание, теперь из северной "
      "стартовой зоны и чуть сложнее.",
      "Ви помітили, що на карті дві стартові зони? Далі схоже випробування, тепер з північної "
      "стартової зони й трохи складніше."}},
    {777,
     {"Pyydä kala kolmesta eri lammesta", "Catch a fish from three different ponds",
      "Поймайте рыбу в трёх разных прудах", "Зловіть рибу у трьох різних ставках"}},
    {778,
     {"Pyydä kala neljästä eri lammesta", "Catch a fish from four different ponds",
      "Поймайте рыбу в четырёх разных прудах", "Зловіть рибу в чотирьох різних ставках"}},
    {779,
     {"Pyydä kala viidestä eri lammesta", "Catch a fish from five different ponds",
      "Поймайте рыбу в пяти разных прудах", "Зловіть рибу в п'яти різних ставках"}},
    {780,
     {"Vuodenajoilla on merkitystä pilkkimisessä ja pelissä: ne muuttavat saatavia lajeja, "
      "kalojen paikkoja ja aktiivisuutta. Seuraava peli on alkutalvella.",
      "Seasons matter in ice fishing and in the game: they change the available species, the fish "
      "locations and their activity. The next game is in early winter.",
      "Время года важно и на зимней рыбалке, и в игре: от него зависят доступные виды, места рыбы "
      "и её активность. Следующая игра ранней зимой.",
      "Пора року важлива і на зимовій риболовлі, і в грі: від неї залежать доступні види, місця "
      "риби та її активність. Наступна гра ранньої зими."}},
    {781,
     {"Sijoitu 5 parhaan joukkoon", "Be in top 5 in the results", "Войдите в топ-5 результатов",
      "Увійдіть до топ-5 результатів"}},
    {782,
     {"Sijoitu 3 parhaan joukkoon", "Be in top 3 in the results", "Войдите в топ-3 результатов",
      "Увійдіть до топ-3 результатів"}},
    {783, {"Voita kilpailu", "Win the competition", "Выиграйте соревнование", "Виграйте змагання"}},
    {784,
     {"Seuraavaksi sama peli myöhään keväällä. Syksyn pelissä opitut kalapaikat ja vieheet eivät "
      "välttämättä ole enää parhaita.",
      "The same game follows in late spring. The fish locations and lures you learned in the "
      "autumn game are not necessarily the best anymore.",
      "Далее та же игра поздней весной. Места рыбы и приманки, найденные в осенней игре, уже не "
      "обязательно лучшие.",
      "Далі та сама гра пізньої весни. Місця риби та приманки, знайдені в осінній грі, вже не "
      "обов'язково найкращі."}},
    {785,
     {"Sijoitu 5 parhaan joukkoon", "Be in top 5 in the results", "Войдите в топ-5 результатов",
      "Увійдіть до топ-5 результатів"}},
    {786,
     {"Sijoitu 3 parhaan joukkoon", "Be in top 3 in the results", "Войдите в топ-3 результатов",
      "Увійдіть до топ-3 результатів"}},
    {787, {"Voita kilpailu", "Win the competition", "Выиграйте соревнование", "Виграйте змагання"}},
    {788,
     {"Joissain järvissä on enimmäkseen pieniä kaloja, ja voittaaksesi tarvitset myös niitä. "
      "Seuraava pelityyppi on 'kalojen määrä'.",
      "Some lakes have mostly small fish, and to win you need those lakes too. The next game type "
      "is 'fish quantity'.",
      "В некоторых озёрах в основном мелкая рыба, и для победы нужны и такие озёра. Следующий тип "
      "игры: 'количество рыбы'.",
      "У деяких озерах переважно дрібна риба, і для перемоги потрібні й такі озера. Наступний тип "
      "гри: 'кількість риби'."}},
    {789, {"Pyydä 5 kalaa", "Catch 5 fish", "Поймайте 5 рыб", "Зловіть 5 риб"}},
    {790, {"Pyydä 8 kalaa", "Catch 8 fish", "Поймайте 8 рыб", "Зловіть 8 риб"}},
    {791, {"Pyydä 12 kalaa", "Catch 12 fish", "Поймайте 12 рыб", "Зловіть 12 риб"}},
    {792,
     {"Viimeinen harjoitushaaste on mateenpyynti. Se tapahtuu yöllä taskulampun valossa. Käytä "
      "madevieheitä ja syöttinä kalanpalaa. Vahvin vapa on hyvä valinta, sillä mateet voivat olla "
      "isoja.",
      "The last tutorial challenge is burbot fishing. It happens at night with the help of a "
      "flashlight. Use burbot lures with a piece of fish as bait. The strongest rod is a good "
      "choice, because burbots can be big.",
      "Последнее обучающее испытание: ловля налима. Она идёт ночью при свете фонарика. "
      "Используйте приманки на налима с кусочком рыбы в качестве наживки. Самая крепкая удочка "
      "будет "
      "хорошим выбором, ведь налимы бывают крупными.",
      "Останнє навчальне випробування: лов миня. Він відбувається вночі при світлі ліхтарика. "
      "Використовуйте приманки на миня зі шматочком риби як наживкою. Найміцніша вудка буде "
      "добрим вибором, адже минь буває великим."}},
    {793, {"Pyydä made", "Catch a burbot", "Поймайте налима", "Зловіть миня"}},
    {794, {"Pyydä 3 madetta", "Catch 3 burbots", "Поймайте 3 налима", "Зловіть 3 мині"}},
    {795, {"Pyydä 5 madetta", "Catch 5 burbots", "Поймайте 5 налимов", "Зловіть 5 минів"}},

    // Prizes of tutorial level II.
    {796,
     {"Onnittelut, suoritit harjoitustason II! Palkintona yksinpeleihin on nyt käytettävissä uusi "
      "järvi: Venäinlampi.",
      "Congratulations, you have completed tutorial level II! As a reward, a new lake is "
      "available for single-player games: Venäinlampi.",
      "Поздравляем, вы прошли обучающий уровень II! В награду для одиночной игры доступно новое "
      "озеро: Веняйнлампи.",
      "Вітаємо, ви пройшли навчальний рівень II! У нагороду для одиночної гри доступне нове "
      "озеро: Веняйнлампі."}},
    {797,
     {"Erinomaista, voitit kaikki harjoitustason II tähdet! Palkintona saat nyt käyttöösi "
      "Merirosvo-haalarin.",
      "Excellent, you won all stars of tutorial level II! As a reward, the \"Pirate\" overall is "
      "now available.",
      "Превосходно, вы собрали все звёзды обучающего уровня II! В награду вам доступен комбинезон "
      "\"Пират\".",
      "Чудово, ви зібрали всі зірки навчального рівня II! У нагороду вам доступний комбінезон "
      "\"Пірат\"."}},

    // Tournament level I, first level; the range goes on from 801.
    {798, {"Kilpailutaso I", "Tournament level I", "Турнирный уровень I", "Турнірний рівень I"}},
    {799,
     {"Tervetuloa Pro Vetrkin kilpailutasolle I! Jokainen kilpailu on päätettävä kolmen parhaan "
      "joukossa, jotta pääset seuraavaan. Keräämällä kaikki lisätehtävien tähdet voitat "
      "lisäpalkinnon. Ensimmäinen haaste on harjoitustasolta tutulla Lehmilammella.",
      "Welcome to tournament level I! Each competition must end in the top three to proceed to the "
      "next one. Collect all stars of the additional tasks to win an extra prize. The first "
      "challenge is on Lehmilampi, known from the tutorial level.",
      "Добро пожаловать на турнирный уровень I! Чтобы пройти дальше, каждое соревнование нужно "
      "закончить в тройке лучших. Соберите все звёзды дополнительных заданий, чтобы получить "
      "особый приз. Первое испытание на Lehmilampi, знакомом по обучению.",
      "Ласкаво просимо на турнірний рівень I! Щоб пройти далі, кожне змагання треба завершити в "
      "трійці найкращих. Зберіть усі зірки додаткових завдань, щоб здобути особливий приз. Перше "
      "випробування на Lehmilampi, знайомому з навчання."}},
    {800,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
};
} // namespace

// The count is taken from the array, so added or removed rows need no change here. A
// namespace-scope const object is normally visible in its own unit only; the extern declaration in
// text_content.h, included above, gives this one external linkage so that fillTexts can link to
// it. The range only points at kRows, which lives as long as the program, so the pointer stays
// valid.
const TextContentRange g_texts_0600_0800 = {kRows, std::size(kRows)};
