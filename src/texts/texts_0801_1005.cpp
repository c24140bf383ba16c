/*
 * Supplies the texts for ids 801 to 1005 as a constant table, one row per id with the same
 * sentence in four languages. Nothing runs here: the rows sit in an array private to this source
 * file, and the only thing defined outside the unnamed namespace is a range object built from that
 * array and its row count. The rows are in ascending id order with no gaps. Several groups rely on
 * fixed distances between ids, so a text's number matters as much as its wording.
 */
#include "texts/text_content.h"
#include <iterator>

// Tournament levels of the challenge table with their prizes, the star
// prizes, and the network records and online account texts. Order: Finnish,
// English, Russian, Ukrainian. No text of this range holds a line break.
namespace {
const TextContentRow kRows[] = {
    // Tournament level I, goal sets 2 and 3 of the first level.
    {801,
     {"Pyydä 1200 g kalaa", "Catch 1200 g of fish", "Поймайте 1200 г рыбы", "Зловіть 1200 г риби"}},
    {802,
     {"Pyydä 1600 g kalaa", "Catch 1600 g of fish", "Поймайте 1600 г рыбы", "Зловіть 1600 г риби"}},

    // Tournament level I, levels 2 to 13: a description and three goal texts each.
    {803,
     {"Seuraava haaste on Mustalammella. Sen yleisin kala on ahven, ja pelityyppinä on vain ahven.",
      "The next challenge is at Mustalampi. Its most common fish is perch, and the game type is "
      "perch only.",
      "Следующее испытание на Mustalampi. Самая обычная рыба там окунь, и тип игры: только окунь.",
      "Наступне випробування на Mustalampi. Найпоширеніша риба там окунь, і тип гри: лише окунь."}},
    {804,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {805,
     {"Pyydä 600 g ahventa", "Catch 600 g of perch", "Поймайте 600 г окуня", "Зловіть 600 г окуня"}},
    {806,
     {"Pyydä 900 g ahventa", "Catch 900 g of perch", "Поймайте 900 г окуня", "Зловіть 900 г окуня"}},
    {807,
     {"Särkijärven kalat ovat enimmäkseen pieniä, joten satunnainen isompi saalis ratkaisee "
      "kilpailun.",
      "The fish of Särkijärvi are mostly small, so the occasional bigger catch decides the "
      "competition.",
      "Рыба в Särkijärvi в основном мелкая, так что соревнование решает редкий крупный улов.",
      "Риба в Särkijärvi переважно дрібна, тож змагання вирішує рідкісний більший улов."}},
    {808,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {809, {"Pyydä 500 g kalaa", "Catch 500 g of fish", "Поймайте 500 г рыбы", "Зловіть 500 г риби"}},
    {810, {"Pyydä 900 g kalaa", "Catch 900 g of fish", "Поймайте 900 г рыбы", "Зловіть 900 г риби"}},
    {811,
     {"Ahven hallitsee Haukilahden kilpailuja. Hauki tai pari siikaa helpottaa voittamista.",
      "Perch dominate the competitions at Haukilahti. A pike or a couple of whitefish make "
      "winning easier.",
      "В соревнованиях на Haukilahti преобладает окунь. Щука или пара сигов облегчат победу.",
      "У змаганнях на Haukilahti переважає окунь. Щука чи пара сигів полегшать перемогу."}},
    {812,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {813, {"Pyydä 650 g kalaa", "Catch 650 g of fish", "Поймайте 650 г рыбы", "Зловіть 650 г риби"}},
    {814,
     {"Pyydä 1000 g kalaa", "Catch 1000 g of fish", "Поймайте 1000 г рыбы", "Зловіть 1000 г риби"}},
    {815,
     {"Harjoitustasolta tutussa Telkänlammessa on enimmäkseen pieniä ahvenia. Alueen toisessa "
      "järvessä ahvenet ovat isompia, mutta kaloja on vähemmän.",
      "Telkänlampi, known from the tutorial level, holds mostly small perch. The area's second "
      "lake has bigger perch, but fewer fish.",
      "В Telkänlampi, знакомом по обучению, водится в основном мелкий окунь. Во втором озере "
      "района окунь крупнее, но рыбы меньше.",
      "У Telkänlampi, знайомому з навчання, водиться переважно дрібний окунь. У другому озері "
      "району окунь більший, але риби менше."}},
    {816,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {817, {"Pyydä 150 g kalaa", "Catch 150 g of fish", "Поймайте 150 г рыбы", "Зловіть 150 г риби"}},
    {818, {"Pyydä 300 g kalaa", "Catch 300 g of fish", "Поймайте 300 г рыбы", "Зловіть 300 г риби"}},
    {819,
     {"Kolmisoppeen on istutettu kirjolohia. Kolme tai useampi kala yleensä voittaa, mutta "
      "tuurilla kaksi tai jopa yksi voi riittää.",
      "Rainbow trout have been stocked in Kolmisoppi. Three or more fish usually win, but with "
      "luck two or even one may be enough.",
      "В Kolmisoppi выпущена радужная форель. Обычно побеждают три рыбы или больше, но если "
      "повезёт, хватит и двух или даже одной.",
      "У Kolmisoppi випущено райдужну форель. Зазвичай перемагають три риби або більше, але як "
      "пощастить, вистачить і двох чи навіть однієї."}},
    {820,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {821, {"Pyydä 500 g kalaa", "Catch 500 g of fish", "Поймайте 500 г рыбы", "Зловіть 500 г риби"}},
    {822,
     {"Pyydä 1000 g kalaa", "Catch 1000 g of fish", "Поймайте 1000 г рыбы", "Зловіть 1000 г риби"}},
    {823,
     {"Pitkälampi on syvä ja vaativa järvi. Kalojen syvyyden löytäminen voi viedä aikaa.",
      "Pitkälampi is a deep and demanding lake. Finding the depth of the fish may take time.",
      "Pitkälampi глубокое и непростое озеро. Найти глубину, где стоит рыба, бывает непросто.",
      "Pitkälampi глибоке й вимогливе озеро. Знайти глибину, де стоїть риба, буває нелегко."}},
    {824,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {825, {"Pyydä 550 g kalaa", "Catch 550 g of fish", "Поймайте 550 г рыбы", "Зловіть 550 г риби"}},
    {826, {"Pyydä 950 g kalaa", "Catch 950 g of fish", "Поймайте 950 г рыбы", "Зловіть 950 г риби"}},
    {827,
     {"Harjoitustasolta tuttu merenlahti Linlonlahti sallii monta strategiaa. Isojen kalojen "
      "etsiminen syvänteistä on riskialttiimpaa kuin pienten matalikoilta.",
      "Linlonlahti, a sea bay known from the tutorial level, allows many strategies. Seeking "
      "bigger fish in deep spots is riskier than catching small fish in shallow areas.",
      "Морской залив Linlonlahti, знакомый по обучению, допускает разные стратегии. Искать "
      "крупную рыбу на глубине рискованнее, чем мелкую на мелководье.",
      "Морська затока Linlonlahti, знайома з навчання, дозволяє різні стратегії. Шукати велику "
      "рибу на глибині ризикованіше, ніж дрібну на мілководді."}},
    {828,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {829,
     {"Pyydä 2500 g kalaa", "Catch 2500 g of fish", "Поймайте 2500 г рыбы", "Зловіть 2500 г риби"}},
    {830,
     {"Pyydä 4500 g kalaa", "Catch 4500 g of fish", "Поймайте 4500 г рыбы", "Зловіть 4500 г риби"}},
    {831,
     {"Lahnalammet on pienten lampien ketju, ja lajit vaihtelevat lammesta toiseen. Nyt lasketaan "
      "vain särkikalat, joten sinun on ehkä löydettävä särjet.",
      "Lahnalammet is a chain of small ponds, and the species vary from pond to pond. Only carp "
      "family fish count this time, so you may have to find the roach.",
      "Lahnalammet - это цепь небольших прудов, и виды рыб меняются от пруда к пруду. На этот раз "
      "считаются только карповые, так что, возможно, придётся искать плотву.",
      "Lahnalammet - це низка невеликих ставків, і види риб змінюються від ставка до ставка. Цього "
      "разу рахуються лише коропові, тож, можливо, доведеться шукати плітку."}},
    {832,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {833,
     {"Pyydä 850 g särkikaloja", "Catch 850 g of carp family fish", "Поймайте 850 г карповых",
      "Зловіть 850 г коропових"}},
    {834,
     {"Pyydä 1500 g särkikaloja", "Catch 1500 g of carp family fish", "Поймайте 1500 г карповых",
      "Зловіть 1500 г коропових"}},
    {835,
     {"Vuontelessa on runsaasti kalaa. Matala koskinen joki erottaa kaksi järvialuetta, ja "
      "voittopaikan löytäminen voi vaatia pidemmän kävelyn.",
      "Vuontele has plenty of fish. A shallow river with rapids separates two lake areas, and you "
      "may need a longer walk to find a winning place.",
      "В Vuontele много рыбы. Мелкая порожистая река разделяет две части озера, и ради победного "
      "места, возможно, придётся пройти подальше.",
      "У Vuontele багато риби. Мілка порожиста річка розділяє дві частини озера, і заради "
      "переможного місця, можливо, доведеться пройти далі."}},
    {836,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {837,
     {"Pyydä 2500 g kalaa", "Catch 2500 g of fish", "Поймайте 2500 г рыбы", "Зловіть 2500 г риби"}},
    {838,
     {"Pyydä 4500 g kalaa", "Catch 4500 g of fish", "Поймайте 4500 г рыбы", "Зловіть 4500 г риби"}},
    {839,
     {"Pohjalampi tunnetaan vaikeana paikkana. Pieniä kaloja löytyy monesta kohdasta, mutta "
      "voittoon tarvittavat isot voivat vaatia enemmän kairaamista ja vieheen vaihtoja.",
      "Pohjalampi is known as a difficult place. Small fish are found in many spots, but the big "
      "ones needed to win may take more drilling and lure changes.",
      "Pohjalampi славится как трудное место. Мелкая рыба есть во многих местах, но ради крупной, "
      "нужной для победы, придётся больше бурить и менять приманки.",
      "Pohjalampi відоме як складне місце. Дрібна риба є в багатьох місцях, але заради великої, "
      "потрібної для перемоги, доведеться більше бурити й міняти приманки."}},
    {840,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {841,
     {"Pyydä 1500 g kalaa", "Catch 1500 g of fish", "Поймайте 1500 г рыбы", "Зловіть 1500 г риби"}},
    {842,
     {"Pyydä 3000 g kalaa", "Catch 3000 g of fish", "Поймайте 3000 г рыбы", "Зловіть 3000 г риби"}},
    {843,
     {"Kuopionlahdella on paljon tilaa. Keskitalvella kalojen löytäminen kestää kauemmin kuin "
      "keväällä, mutta löydetty parvi voi tuoda helpon voiton.",
      "Kuopionlahti offers much room. In mid-winter the fish take longer to find than in spring, "
      "but a shoal found may bring an easy win.",
      "На Kuopionlahti много простора. Среди зимы рыбу искать дольше, чем весной, но найденная "
      "стая может принести лёгкую победу.",
      "На Kuopionlahti багато простору. Посеред зими рибу шукати довше, ніж навесні, але знайдена "
      "зграя може принести легку перемогу."}},
    {844,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {845,
     {"Pyydä 1500 g kalaa", "Catch 1500 g of fish", "Поймайте 1500 г рыбы", "Зловіть 1500 г риби"}},
    {846,
     {"Pyydä 2500 g kalaa", "Catch 2500 g of fish", "Поймайте 2500 г рыбы", "Зловіть 2500 г риби"}},
    {847,
     {"Ullavanjärvessä on isoja ahvenia, joita on välillä vaikea löytää. Kokonaissaalis vaihtelee "
      "ennätyspainoista yhteen vaivalla saatuun kalaan.",
      "Ullavanjärvi has big perch that are sometimes hard to find. The total catch varies from "
      "record weights to a single hard-won fish.",
      "В Ullavanjärvi водится крупный окунь, которого порой трудно найти. Общий улов бывает от "
      "рекордного до одной с трудом пойманной рыбы.",
      "В Ullavanjärvi водиться великий окунь, якого часом важко знайти. Загальний улов буває від "
      "рекордного до однієї важко здобутої риби."}},
    {848,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {849,
     {"Pyydä 3500 g kalaa", "Catch 3500 g of fish", "Поймайте 3500 г рыбы", "Зловіть 3500 г риби"}},
    {850,
     {"Pyydä 5500 g kalaa", "Catch 5500 g of fish", "Поймайте 5500 г рыбы", "Зловіть 5500 г риби"}},

    // Prizes of tournament level I.
    {851,
     {"Onnittelut, suoritit kilpailutason I! Palkintona käytössäsi on uusi puhepaketti.",
      "Congratulations, you completed tournament-level I! As a reward you have a new speech pack "
      "available.",
      "Поздравляем, вы прошли турнирный уровень I! В награду вам доступен новый набор голосов.",
      "Вітаємо, ви пройшли турнірний рівень I! У нагороду вам доступний новий набір голосів."}},
    {852,
     {"Hyvin tehty, voitit kaikki kilpailutason I tähdet! Palkintona saat nyt käyttöösi \"Vangin "
      "vaatteet\".",
      "Well done, you won all stars of tournament-level I! As a reward you have now \"Prisoner "
      "clothes\" available.",
      "Отлично, вы собрали все звёзды турнирного уровня I! В награду вам теперь доступна "
      "\"Одежда узника\".",
      "Чудово, ви зібрали всі зірки турнірного рівня I! У нагороду вам тепер доступний \"Одяг "
      "в'язня\"."}},

    // Tournament level II.
    {853,
     {"Kilpailutaso II", "Tournament level II", "Турнирный уровень II", "Турнірний рівень II"}},
    {854,
     {"Tervetuloa kilpailutasolle II! Vastustajat ovat taitavampia ja pelimuodot vaativampia. "
      "Tason suorittaminen vie viimeiselle kilpailutasolle ja tuo palkinnon. Taso alkaa "
      "Viitalammelta.",
      "Welcome to tournament level II! The opponents are more skilled and the game modes more "
      "demanding. Completing this level leads to the last tournament level and a prize. The level "
      "begins at the lake Viitalampi.",
      "Добро пожаловать на турнирный уровень II! Соперники опытнее, а режимы игры сложнее. "
      "Прохождение уровня откроет последний турнирный уровень и принесёт приз. Уровень "
      "начинается на озере Viitalampi.",
      "Ласкаво просимо на турнірний рівень II! Суперники досвідченіші, а режими гри складніші. "
      "Проходження рівня відкриє останній турнірний рівень і принесе приз. Рівень починається на "
      "озері Viitalampi."}},
    {855,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {856, {"Pyydä 800 g kalaa", "Catch 800 g of fish", "Поймайте 800 г рыбы", "Зловіть 800 г риби"}},
    {857,
     {"Pyydä 2000 g kalaa", "Catch 2000 g of fish", "Поймайте 2000 г рыбы", "Зловіть 2000 г риби"}},
    {858,
     {"Rehevöityminen on tehnyt Pienestä Särkisestä lähinnä särkijärven, joten kilpailutyyppi on "
      "'vain särki'.",
      "Eutrophication has made Pieni Särkinen mostly a roach lake, so the competition type is "
      "'roach only'.",
      "Из-за эвтрофикации Pieni Särkinen стало в основном плотвичным озером, поэтому тип "
      "соревнования: 'только плотва'.",
      "Через евтрофікацію Pieni Särkinen стало переважно плітковим озером, тому тип змагання: "
      "'лише плітка'."}},
    {859,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {860,
     {"Pyydä 750 g särkikaloja", "Catch 750 g of carp family fish", "Поймайте 750 г карповых",
      "Зловіть 750 г коропових"}},
    {861,
     {"Pyydä 1200 g särkikaloja", "Catch 1200 g of carp family fish", "Поймайте 1200 г карповых",
      "Зловіть 1200 г коропових"}},
    {862,
     {"Niemisjärviin istutetaan kirjolohia ja taimenia, ja tämä kilpailu, kuten useimmat siellä, "
      "koskee näitä lajeja.",
      "Rainbow trout and trout are stocked in Niemisjärvet, and this competition, like most there, "
      "is about these species.",
      "В Niemisjärvet выпускают радужную форель и кумжу, и это соревнование, как и большинство "
      "там, посвящено им.",
      "У Niemisjärvet випускають райдужну форель і кумжу, і це змагання, як і більшість там, "
      "присвячене їм."}},
    {863,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {864,
     {"Pyydä 950 g lohikaloja", "Catch 950 g of trout", "Поймайте 950 г форели",
      "Зловіть 950 г форелі"}},
    {865,
     {"Pyydä 1850 g lohikaloja", "Catch 1850 g of trout", "Поймайте 1850 г форели",
      "Зловіть 1850 г форелі"}},
    {866,
     {"Savilahdessa on isoja lahnoja ja muita kookkaita kaloja. Viisi suurinta kalaa ratkaisevat "
      "kilpailun.",
      "Savilahti has big breams and other good-sized fish. The five biggest fish decide the "
      "competition.",
      "В Savilahti есть крупный лещ и другая солидная рыба. Исход решают пять самых крупных рыб.",
      "У Savilahti є великий лящ та інша чимала риба. Результат вирішують п'ять найбільших риб."}},
    {867,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {868,
     {"Pyydä 1500 g kalaa", "Catch 1500 g of fish", "Поймайте 1500 г рыбы", "Зловіть 1500 г риби"}},
    {869,
     {"Pyydä 2500 g kalaa", "Catch 2500 g of fish", "Поймайте 2500 г рыбы", "Зловіть 2500 г риби"}},
    {870,
     {"Kuikansalmessa on monta lajia, mutta kilpailussa lasketaan vain ahvenet. Salmen syvänteet "
      "ja virtaavan veden reunat voivat antaa isoja ahvenia.",
      "Kuikansalmi has many species, but the competition is perch only. Deep spots of the narrows "
      "and the edges of flowing water may give big perch.",
      "В Kuikansalmi много видов рыб, но соревнование только на окуня. Ямы пролива и края течения "
      "могут дать крупного окуня.",
      "У Kuikansalmi багато видів риб, але змагання лише на окуня. Ями протоки та краї течії "
      "можуть дати великого окуня."}},
    {871,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {872, {"Pyydä 550 g kalaa", "Catch 550 g of fish", "Поймайте 550 г рыбы", "Зловіть 550 г риби"}},
    {873,
     {"Pyydä 1200 g kalaa", "Catch 1200 g of fish", "Поймайте 1200 г рыбы", "Зловіть 1200 г риби"}},
    {874,
     {"Iso-Ruuhijärvi tunnetaan Niemisjärvien tavoin kirjolohistaan, mutta tällä kertaa "
      "kilpailutyyppi on 'kaikki lajit'.",
      "Like Niemisjärvet, Iso-Ruuhijärvi is known for rainbow trout, but this time the competition "
      "type is 'all species'.",
      "Как и Niemisjärvet, Iso-Ruuhijärvi известно радужной форелью, но на этот раз тип "
      "соревнования: 'все виды'.",
      "Як і Niemisjärvet, Iso-Ruuhijärvi відоме райдужною фореллю, але цього разу тип змагання: "
      "'усі види'."}},
    {875,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {876,
     {"Pyydä 1000 g kalaa", "Catch 1000 g of fish", "Поймайте 1000 г рыбы", "Зловіть 1000 г риби"}},
    {877,
     {"Pyydä 2200 g kalaa", "Catch 2200 g of fish", "Поймайте 2200 г рыбы", "Зловіть 2200 г риби"}},
    {878,
     {"Haapolahdella on runsaasti pieniä kaloja ja joitain isompia. Pelityyppi on 'määrä', joten "
      "pienet kalat ja isot parvet kannattavat.",
      "Haapolahti has plenty of small fish and some bigger ones. The game type is 'quantity', so "
      "small fish and big shoals pay.",
      "На Haapolahti много мелкой рыбы и немного крупной. Тип игры: 'количество', так что выгодны "
      "мелкая рыба и большие стаи.",
      "На Haapolahti багато дрібної риби й трохи більшої. Тип гри: 'кількість', тож вигідні "
      "дрібна риба й великі зграї."}},
    {879,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {880,
     {"Pyydä vähintään 35 kalaa", "Catch at least 35 fish", "Поймайте не менее 35 рыб",
      "Зловіть щонайменше 35 риб"}},
    {881,
     {"Pyydä vähintään 60 kalaa", "Catch at least 60 fish", "Поймайте не менее 60 рыб",
      "Зловіть щонайменше 60 риб"}},
    {882,
     {"Jormuanlahdella on monta tunnettua kalapaikkaa. Pelityyppi on 'normaali', jossa kaikki "
      "lajit paitsi kiiski lasketaan.",
      "Jormuanlahti has many well-known fishing places. The game type is 'normal', where every "
      "species but ruffe counts.",
      "На Jormuanlahti много известных рыбных мест. Тип игры: 'обычная', где считаются все виды, "
      "кроме ерша.",
      "На Jormuanlahti багато відомих рибних місць. Тип гри: 'звичайна', де рахуються всі види, "
      "крім йоржа."}},
    {883,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {884,
     {"Pyydä 1500 g kalaa", "Catch 1500 g of fish", "Поймайте 1500 г рыбы", "Зловіть 1500 г риби"}},
    {885,
     {"Pyydä 2800 g kalaa", "Catch 2800 g of fish", "Поймайте 2800 г рыбы", "Зловіть 2800 г риби"}},
    {886,
     {"Venetjärvi on täynnä haukea, mutta nyt lasketaan vain ahvenet. Suurin ahvensaalis yltää "
      "kolmen parhaan joukkoon.",
      "The lake Venetjärvi is full of pike, but only perch count this time. The biggest bag of "
      "perch reaches the top three.",
      "В озере Venetjärvi полно щуки, но на этот раз считается только окунь. В тройку попадёт "
      "самый большой улов окуня.",
      "Озеро Venetjärvi повне щук, але цього разу рахується лише окунь. До трійки потрапить "
      "найбільший улов окуня."}},
    {887,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {888,
     {"Pyydä 2000 g ahventa", "Catch 2000 g of perch", "Поймайте 2000 г окуня",
      "Зловіть 2000 г окуня"}},
    {889,
     {"Pyydä 4500 g ahventa", "Catch 4500 g of perch", "Поймайте 4500 г окуня",
      "Зловіть 4500 г окуня"}},
    {890,
     {"Siika-valkeisessa on siikoja, joita kannattaa pyytää, jos haluat voittaa.",
      "Siika-valkeinen holds whitefish, which are worth catching to win.",
      "В Siika-valkeinen водится сиг, которого стоит ловить ради победы.",
      "У Siika-valkeinen водиться сиг, якого варто ловити заради перемоги."}},
    {891,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {892,
     {"Pyydä 1800 g kalaa", "Catch 1800 g of fish", "Поймайте 1800 г рыбы", "Зловіть 1800 г риби"}},
    {893,
     {"Pyydä 4500 g kalaa", "Catch 4500 g of fish", "Поймайте 4500 г рыбы", "Зловіть 4500 г риби"}},
    {894,
     {"Kivijoki on pitkä ja kapea joki, jossa hyvät paikat voivat olla pitkän juoksun päässä "
      "toisistaan.",
      "Kivijoki is a long, narrow river where the good places may be a long run apart.",
      "Kivijoki это длинная узкая река, где хорошие места бывают далеко друг от друга.",
      "Kivijoki це довга вузька річка, де добрі місця бувають далеко одне від одного."}},
    {895,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {896,
     {"Pyydä 1400 g kalaa", "Catch 1400 g of fish", "Поймайте 1400 г рыбы", "Зловіть 1400 г риби"}},
    {897,
     {"Pyydä 3000 g kalaa", "Catch 3000 g of fish", "Поймайте 3000 г рыбы", "Зловіть 3000 г риби"}},
    {898,
     {"Muddusjärvessä on monen lajin ja kokoisia kaloja. Etsi isoja: vain kolme suurinta kalaa "
      "lasketaan.",
      "Muddusjärvi has fish of many species and sizes. Look for the big ones: only the three "
      "biggest fish count.",
      "В Muddusjärvi рыба разных видов и размеров. Ищите крупную: считаются только три самые "
      "крупные рыбы.",
      "У Muddusjärvi риба різних видів і розмірів. Шукайте велику: рахуються лише три "
      "найбільші риби."}},
    {899,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {900,
     {"Kolmen suurimman yhteispaino vähintään 850 g",
      "Total weight of three biggest at least 850 g", "Общий вес трёх крупнейших не менее 850 г",
      "Загальна вага трьох найбільших щонайменше 850 г"}},
    {901,
     {"Kolmen suurimman yhteispaino vähintään 1500 g",
      "Total weight of three biggest at least 1500 g", "Общий вес трёх крупнейших не менее 1500 г",
      "Загальна вага трьох найбільших щонайменше 1500 г"}},
    {902,
     {"Yökilpailu Saarijärvellä. Mateet ovat aktiivisia yöllä, ja voitto vaatii hyvää "
      "madepaikkojen tuntemusta.",
      "A night competition on Saarijärvi. Burbot are active at night, and winning needs good "
      "knowledge of the burbot places.",
      "Ночное соревнование на Saarijärvi. Налим активен ночью, и для победы нужно хорошо знать "
      "налимьи места.",
      "Нічне змагання на Saarijärvi. Минь активний уночі, і для перемоги треба добре знати "
      "місця миня."}},
    {903,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {904,
     {"Pyydä 2200 g madetta", "Catch 2200 g of burbot", "Поймайте 2200 г налима",
      "Зловіть 2200 г миня"}},
    {905,
     {"Pyydä 4500 g madetta", "Catch 4500 g of burbot", "Поймайте 4500 г налима",
      "Зловіть 4500 г миня"}},

    // Prizes of tournament level II.
    {906,
     {"Onnittelut, kilpailutaso II on suoritettu! Palkintona saat nyt käyttöösi \"Joulupukin "
      "haalarin\".",
      "Congratulations, tournament-level II is completed! As a reward you have now \"Santa Clause "
      "overall\" available.",
      "Поздравляем, турнирный уровень II пройден! В награду вам теперь доступен \"Комбинезон "
      "Санта-Клауса\".",
      "Вітаємо, турнірний рівень II пройдено! У нагороду вам тепер доступний \"Комбінезон "
      "Санта-Клауса\"."}},
    {907,
     {"Hyvin tehty, sait kaikki kilpailutason II tähdet! Palkintona saat nyt käyttöösi "
      "\"ninja-asun\".",
      "Well done, you achieved all stars of tournament-level II! As a reward you have now "
      "\"ninja-outfit\" available.",
      "Отлично, вы собрали все звёзды турнирного уровня II! В награду вам теперь доступен "
      "\"костюм ниндзя\".",
      "Чудово, ви зібрали всі зірки турнірного рівня II! У нагороду вам тепер доступний \"костюм "
      "ніндзя\"."}},

    // Tournament level III.
    {908,
     {"Kilpailutaso III", "Tournament level III", "Турнирный уровень III", "Турнірний рівень III"}},
    {909,
     {"Tervetuloa kilpailutasolle III, viimeiselle kilpailutasolle! Sen suorittaminen tuo "
      "nostalgisen palkinnon. Ensimmäinen kilpailu on Siikakoskella",
      "Welcome to tournament level III, the last tournament level! Completing it brings a "
      "nostalgic prize. The first competition is at Siikakoski",
      "Добро пожаловать на турнирный уровень III, последний турнирный уровень! Его прохождение "
      "принесёт ностальгический приз. Первое соревнование на Siikakoski",
      "Ласкаво просимо на турнірний рівень III, останній турнірний рівень! Його проходження "
      "принесе ностальгійний приз. Перше змагання на Siikakoski"}},
    {910,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {911,
     {"Pyydä 1500 g kalaa", "Catch 1500 g of fish", "Поймайте 1500 г рыбы", "Зловіть 1500 г риби"}},
    {912,
     {"Pyydä 2800 g kalaa", "Catch 2800 g of fish", "Поймайте 2800 г рыбы", "Зловіть 2800 г риби"}},
    {913,
     {"Koivusaaren matalikolla on löydettävä isojen ahventen parvet. Pienillä kaloilla ei voiteta.",
      "At Koivusaaren matalikko you must find the shoals of big perch. Small fish will not win.",
      "На Koivusaaren matalikko нужно найти стаи крупного окуня. С мелкой рыбой не победить.",
      "На Koivusaaren matalikko треба знайти зграї великого окуня. З дрібною рибою не перемогти."}},
    {914,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {915,
     {"Pyydä 3500 g kalaa", "Catch 3500 g of fish", "Поймайте 3500 г рыбы", "Зловіть 3500 г риби"}},
    {916,
     {"Pyydä 5500 g kalaa", "Catch 5500 g of fish", "Поймайте 5500 г рыбы", "Зловіть 5500 г риби"}},
    {917,
     {"Surrinlampeen istutetaan taimenia kesällä ja ne kalastetaan syksyllä, mutta keväällä "
      "syövät särjet ja lahnat. Suurin särkikala voittaa.",
      "Trout are stocked in Surrinlampi in summer and fished in autumn, but in spring roach and "
      "bream bite. The biggest carp family fish wins.",
      "В Surrinlampi летом выпускают форель и вылавливают её осенью, но весной клюют плотва и "
      "лещ. Побеждает самая крупная карповая рыба.",
      "У Surrinlampi влітку випускають форель і виловлюють її восени, але навесні клюють плітка "
      "й лящ. Перемагає найбільша коропова риба."}},
    {918,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {919,
     {"Pyydä vähintään 85 g painava särkikala", "Catch at least 85 g carp family fish",
      "Поймайте карповую рыбу весом от 85 г", "Зловіть коропову рибу вагою від 85 г"}},
    {920,
     {"Pyydä vähintään 125 g painava särkikala", "Catch at least 125 g carp family fish",
      "Поймайте карповую рыбу весом от 125 г", "Зловіть коропову рибу вагою від 125 г"}},
    {921,
     {"Kortejärvessä on runsaasti haukea, jota voi hyvinkin kannattaa pyytää.",
      "Kortejärvi has plenty of pike, which may well be worth catching.",
      "В Kortejärvi много щуки, которую вполне стоит ловить.",
      "У Kortejärvi багато щуки, яку цілком варто ловити."}},
    {922,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {923,
     {"Pyydä 2500 g kalaa", "Catch 2500 g of fish", "Поймайте 2500 г рыбы", "Зловіть 2500 г риби"}},
    {924,
     {"Pyydä 4500 g kalaa", "Catch 4500 g of fish", "Поймайте 4500 г рыбы", "Зловіть 4500 г риби"}},
    {925,
     {"Lapin-kiertue alkaa Rautupurolta, jossa harjus ja nieriä ovat tärkeimmät kalat.",
      "A Lapland tour begins on the river Rautupuro, where grayling and arctic charr are the most "
      "important fish.",
      "Тур по Лапландии начинается на реке Rautupuro, где главная рыба - хариус и арктический "
      "голец.",
      "Тур Лапландією починається на річці Rautupuro, де головна риба - харіус і арктичний "
      "голець."}},
    {926,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {927,
     {"Pyydä 4000 g kalaa", "Catch 4000 g of fish", "Поймайте 4000 г рыбы", "Зловіть 4000 г риби"}},
    {928,
     {"Pyydä 6500 g kalaa", "Catch 6500 g of fish", "Поймайте 6500 г рыбы", "Зловіть 6500 г риби"}},
    {929,
     {"Seuraava Lapin areena on Vuolasniva. Tarvitaan viisi isoa kalaa: nieriää tunturijärvistä "
      "tai taimenta tai haukea läheisestä joesta.",
      "The next Lapland arena is Vuolasniva. Five big fish are needed: arctic charr in the hill "
      "lakes, or trout or pike in a nearby river.",
      "Следующая арена Лапландии - Vuolasniva. Нужны пять крупных рыб: голец в горных озёрах или "
      "кумжа либо щука в ближней реке.",
      "Наступна арена Лапландії - Vuolasniva. Потрібні п'ять великих риб: голець у гірських озерах "
      "або кумжа чи щука в ближній річці."}},
    {930,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {931,
     {"Viiden suurimman yhteispaino vähintään 1200 g",
      "Total weight of five biggest at least 1200 g", "Общий вес пяти крупнейших не менее 1200 г",
      "Загальна вага п'яти найбільших щонайменше 1200 г"}},
    {932,
     {"Viiden suurimman yhteispaino vähintään 1800 g",
      "Total weight of five biggest at least 1800 g", "Общий вес пяти крупнейших не менее 1800 г",
      "Загальна вага п'яти найбільших щонайменше 1800 г"}},
    {933,
     {"Kolmas Lapin kilpailu on laajalla Inarijärvellä Iso-Söimin saaren ympärillä. Hyvät paikat "
      "vaihtuvat vuodenajan mukaan, ja kalojen aktiivisuus vaihtelee suuresti.",
      "The third Lapland competition is on the vast lake Inarijärvi, around the island Iso-Söimi. "
      "The good places change with the season, and fish activity varies greatly.",
      "Третье соревнование в Лапландии на огромном озере Inarijärvi, вокруг острова Iso-Söimi. "
      "Хорошие места меняются с сезоном, а активность рыбы сильно колеблется.",
      "Третє змагання в Лапландії на величезному озері Inarijärvi, довкола острова Iso-Söimi. "
      "Добрі місця змінюються з сезоном, а активність риби дуже коливається."}},
    {934,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {935,
     {"Pyydä 4000 g kalaa", "Catch 4000 g of fish", "Поймайте 4000 г рыбы", "Зловіть 4000 г риби"}},
    {936,
     {"Pyydä 7500 g kalaa", "Catch 7500 g of fish", "Поймайте 7500 г рыбы", "Зловіть 7500 г риби"}},
    {937,
     {"Paluumatkalla Lapista kiertue pysähtyy Hossaan. Kirjolohi on päälaji, mutta isot siiat "
      "voivat yllättäen ratkaista.",
      "On the way back from Lapland the tour stops at Hossa. Rainbow trout are the main species, "
      "but big whitefish may suddenly matter.",
      "На обратном пути из Лапландии тур заезжает в Hossa. Главная рыба здесь - радужная форель, "
      "но "
      "вдруг решить может и крупный сиг.",
      "Дорогою з Лапландії тур зупиняється в Hossa. Головна риба тут - райдужна форель, але раптом "
      "вирішити може й великий сиг."}},
    {938,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {939,
     {"Kolmen suurimman yhteispaino vähintään 2000 g",
      "Total weight of three biggest at least 2000 g", "Общий вес трёх крупнейших не менее 2000 г",
      "Загальна вага трьох найбільших щонайменше 2000 г"}},
    {940,
     {"Kolmen suurimman yhteispaino vähintään 3500 g",
      "Total weight of three biggest at least 3500 g", "Общий вес трёх крупнейших не менее 3500 г",
      "Загальна вага трьох найбільших щонайменше 3500 г"}},
    {941,
     {"Lapin-kiertueen viimeinen kilpailu on pienellä joella, jossa reviiritaimenet pitävät "
      "kalastajat kairaamassa. Pitkä odottelu yhdellä reiällä ei kannata.",
      "The last competition of the Lapland tour is on a small river where territorial trout keep "
      "the fishermen drilling. Waiting long at one hole does not pay.",
      "Последнее соревнование тура по Лапландии на маленькой реке, где кумжа держит свои участки "
      "и заставляет рыбаков бурить. Долго ждать у одной лунки не стоит.",
      "Останнє змагання туру Лапландією на маленькій річці, де кумжа тримає свої ділянки й "
      "змушує рибалок бурити. Довго чекати біля однієї лунки не варто."}},
    {942,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {943,
     {"Pyydä 1000 g kalaa", "Catch 1000 g of fish", "Поймайте 1000 г рыбы", "Зловіть 1000 г риби"}},
    {944,
     {"Pyydä 2200 g kalaa", "Catch 2200 g of fish", "Поймайте 2200 г рыбы", "Зловіть 2200 г риби"}},
    {945,
     {"Taivallammella on viisi erillistä eri kokoista järveä, ja pidempi juoksu rauhalliseen "
      "paikkaan voi kannattaa.",
      "Taivallampi has five separate lakes of different sizes, and a longer run to a quiet place "
      "may pay off.",
      "В Taivallampi пять отдельных озёр разного размера, и пробежка подальше к тихому месту "
      "может окупиться.",
      "У Taivallampi п'ять окремих озер різного розміру, і довша пробіжка до тихого місця може "
      "окупитися."}},
    {946,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {947,
     {"Pyydä 3000 g kalaa", "Catch 3000 g of fish", "Поймайте 3000 г рыбы", "Зловіть 3000 г риби"}},
    {948,
     {"Pyydä 4200 g kalaa", "Catch 4200 g of fish", "Поймайте 4200 г рыбы", "Зловіть 4200 г риби"}},
    {949,
     {"Merellä syvyydet on osattava arvioida. Syvyyden muutokset houkuttelevat kaloja, matalikon "
      "päällä on enemmän kalaa, ja isot kalat pysyvät syvemmällä ja käyvät matalassa vain "
      "silloin tällöin.",
      "On the sea you must judge the depths. Depth changes attract fish, more fish stay on top of "
      "a bank, and bigger fish keep to deeper water, visiting shallow water only now and then.",
      "На море нужно правильно оценивать глубины. Перепады глубин привлекают рыбу, на банке её "
      "больше, а крупная рыба держится глубже и лишь изредка заходит на мелководье.",
      "На морі треба правильно оцінювати глибини. Перепади глибин приваблюють рибу, на мілині її "
      "більше, а велика риба тримається глибше й лише зрідка заходить на мілководдя."}},
    {950,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {951,
     {"Pyydä 6500 g kalaa", "Catch 6500 g of fish", "Поймайте 6500 г рыбы", "Зловіть 6500 г риби"}},
    {952, {"Pyydä 10 kg kalaa", "Catch 10 kg of fish", "Поймайте 10 кг рыбы", "Зловіть 10 кг риби"}},
    {953,
     {"Kilpailutaso III päättyy kahteen kilpailuun Suomen ulkopuolella. Ensimmäinen on "
      "Metsälammella, jossa ruutanat voivat olla suurin osa saaliista.",
      "Tournament level III ends with two competitions outside Finland. The first is on the lake "
      "Metsälampi, where crucian carp may make up most of the catch.",
      "Турнирный уровень III завершают два соревнования за пределами Финляндии. Первое на озере "
      "Metsälampi, где карась может составить большую часть улова.",
      "Турнірний рівень III завершують два змагання за межами Фінляндії. Перше на озері "
      "Metsälampi, де карась може становити більшу частину улову."}},
    {954,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {955,
     {"Pyydä 2800 g kalaa", "Catch 2800 g of fish", "Поймайте 2800 г рыбы", "Зловіть 2800 г риби"}},
    {956,
     {"Pyydä 4000 g kalaa", "Catch 4000 g of fish", "Поймайте 4000 г рыбы", "Зловіть 4000 г риби"}},
    {957,
     {"Kilpailutason III loppukilpailu on Mäntylahdella, isojen jokien rajaamalla lahdella. "
      "Suurin särkikalasaalis voittaa.",
      "The final competition of tournament level III is on Mäntylahti, a bay bounded by big "
      "rivers. The biggest bag of carp family fish wins.",
      "Финальное соревнование турнирного уровня III на Mäntylahti, заливе между большими реками. "
      "Побеждает самый большой улов карповых.",
      "Фінальне змагання турнірного рівня III на Mäntylahti, затоці між великими річками. "
      "Перемагає найбільший улов коропових."}},
    {958,
     {"Sijoitu kolmen parhaan joukkoon!", "Be in top three in the results!",
      "Войдите в тройку лучших!", "Увійдіть до трійки найкращих!"}},
    {959,
     {"Pyydä 3000 g särkikaloja", "Catch 3000 g of carp family fish", "Поймайте 3000 г карповых",
      "Зловіть 3000 г коропових"}},
    {960,
     {"Pyydä 4500 g särkikaloja", "Catch 4500 g of carp family fish", "Поймайте 4500 г карповых",
      "Зловіть 4500 г коропових"}},

    // Prizes of tournament level III.
    {961,
     {"Onnittelut, kilpailutaso III on suoritettu! Legendaarinen Matojoki on nyt käytettävissä "
      "yksinpeleissä. Viimeinen haasteesi: voita kaikki jäljellä olevat tähdet.",
      "Congratulations, tournament-level III is completed! The legendary river Matojoki is now "
      "available for single player games. Your last challenge: win all available stars.",
      "Поздравляем, турнирный уровень III пройден! Легендарная река Матойоки теперь доступна для "
      "одиночной игры. Последнее испытание: соберите все звёзды.",
      "Вітаємо, турнірний рівень III пройдено! Легендарна річка Матойокі тепер доступна для "
      "одиночної гри. Останнє випробування: зберіть усі зірки."}},
    {962,
     {"Erinomaista, voitit kaikki kilpailutason III tähdet! Palkintona saat hauskan asun "
      "yksinpeleihin: Tarzan",
      "Excellent, you won all stars of tournament-level III! As a reward you have now a humorous "
      "outfit for single player games: Tarzan",
      "Превосходно, вы собрали все звёзды турнирного уровня III! В награду вам доступен шуточный "
      "костюм для одиночной игры: Тарзан",
      "Чудово, ви зібрали всі зірки турнірного рівня III! У нагороду вам доступний жартівливий "
      "костюм для одиночної гри: Тарзан"}},

    // Star prizes: the total of stars, then a new cup or outfit.
    {963,
     {"Saavutit 10 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Ahven-cup.",
      "You achieved 10 stars! As a special prize you have a new single player cup available: "
      "Perch Cup.",
      "Вы набрали 10 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок окуня.",
      "Ви здобули 10 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "окуня."}},
    {964,
     {"Saavutit 20 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Särkikala-cup.",
      "You achieved 20 stars! As a special prize you have a new single player cup available: "
      "Carp family fish Cup.",
      "Вы набрали 20 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок карповых.",
      "Ви здобули 20 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "коропових."}},
    {965,
     {"Saavutit 30 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Pasuri-cup.",
      "You achieved 30 stars! As a special prize you have a new single player cup available: "
      "Silver bream Cup.",
      "Вы набрали 30 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок густеры.",
      "Ви здобули 30 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "плоскирки."}},
    {966,
     {"Saavutit 40 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: "
      "Kokonaispaino-cup.",
      "You achieved 40 stars! As a special prize you have a new single player cup available: "
      "Total weight Cup.",
      "Вы набрали 40 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок общего веса.",
      "Ви здобули 40 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "загальної ваги."}},
    {967,
     {"Saavutit 50 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Kalamäärä-cup.",
      "You achieved 50 stars! As a special prize you have a new single player cup available: "
      "Fish count Cup.",
      "Вы набрали 50 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок количества рыбы.",
      "Ви здобули 50 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "кількості риби."}},
    {968,
     {"Saavutit 60 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Taimen-cup.",
      "You achieved 60 stars! As a special prize you have a new single player cup available: "
      "Trout Cup.",
      "Вы набрали 60 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок форели.",
      "Ви здобули 60 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "форелі."}},
    {969,
     {"Saavutit 70 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Isot kalat -cup.",
      "You achieved 70 stars! As a special prize you have a new single player cup available: Big "
      "fish Cup.",
      "Вы набрали 70 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок крупной рыбы.",
      "Ви здобули 70 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "великої риби."}},
    {970,
     {"Saavutit 80 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Suurin kala -cup.",
      "You achieved 80 stars! As a special prize you have a new single player cup available: "
      "Single biggest Cup.",
      "Вы набрали 80 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок самой крупной рыбы.",
      "Ви здобули 80 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "найбільшої "
      "риби."}},
    {971,
     {"Saavutit 90 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Siika-cup.",
      "You achieved 90 stars! As a special prize you have a new single player cup available: "
      "Whitefish Cup.",
      "Вы набрали 90 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок сига.",
      "Ви здобули 90 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "сига."}},
    {972,
     {"Saavutit 100 tähteä! Erikoispalkintona saat uuden hauskan asun yksinpeleihin: Athos",
      "You achieved 100 stars! As a special prize you have now a new humorous outfit for single "
      "player games: Athos",
      "Вы набрали 100 звёзд! В качестве особого приза вы получаете новый шуточный костюм для "
      "одиночной игры: Атос",
      "Ви здобули 100 зірок! Як особливий приз ви отримуєте новий жартівливий костюм для одиночної "
      "гри: Атос"}},
    {973,
     {"Saavutit 110 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Made-cup.",
      "You achieved 110 stars! As a special prize you have a new single player cup available: "
      "Burbot Cup.",
      "Вы набрали 110 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок налима.",
      "Ви здобули 110 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "миня."}},
    {974,
     {"Saavutit 120 tähteä! Erikoispalkintona käytössäsi on uusi yksinpelin cup: Lajimäärä-cup.",
      "You achieved 120 stars! As a special prize you have a new single player cup available: "
      "Species amount Cup.",
      "Вы набрали 120 звёзд! В качестве особого приза вам доступен новый кубок для одиночной игры: "
      "Кубок числа видов.",
      "Ви здобули 120 зірок! Як особливий приз вам доступний новий кубок для одиночної гри: Кубок "
      "кількості "
      "видів."}},
    {975,
     {"Saavutit 135 tähteä! Erikoispalkintona saat uuden hauskan asun yksinpeleihin: Possu",
      "You achieved 135 stars! As a special prize you have now a new humorous outfit for single "
      "player games: Piggy",
      "Вы набрали 135 звёзд! В качестве особого приза вы получаете новый шуточный костюм для "
      "одиночной игры: Хрюша",
      "Ви здобули 135 зірок! Як особливий приз ви отримуєте новий жартівливий костюм для одиночної "
      "гри: Порося"}},
    {976,
     {"Saavutit 160 tähteä! Erikoispalkintona saat uuden hauskan asun yksinpeleihin: Ruskea peto",
      "You achieved 160 stars! As a special prize you have now a new humorous outfit for single "
      "player games: Brown beast",
      "Вы набрали 160 звёзд! В качестве особого приза вы получаете новый шуточный костюм для "
      "одиночной игры: Бурый зверь",
      "Ви здобули 160 зірок! Як особливий приз ви отримуєте новий жартівливий костюм для одиночної "
      "гри: Бурий "
      "звір"}},
    {977,
     {"Uskomatonta, saavutit kaikki 177 tähteä kaikista haastetasoista! Erikoispalkintona "
      "yksinpeleihin on nyt käytettävissä \"lumimies-asu\". Onnittelut vielä kerran!",
      "Amazing, you achieved all 177 stars of all challenge levels! As a special reward you have "
      "now \"snowman-outfit\" available for single player games. Congratulations once more!",
      "Невероятно, вы собрали все 177 звёзд всех уровней испытаний! Особая награда: для "
      "одиночной игры доступен \"костюм снеговика\". Ещё раз поздравляем!",
      "Неймовірно, ви зібрали всі 177 зірок усіх рівнів випробувань! Особлива нагорода: для "
      "одиночної гри доступний \"костюм сніговика\". Ще раз вітаємо!"}},

    // Network records and the online account.
    {978,
     {"Verkkoennätyksiin ei saada yhteyttä.", "Network records cannot be reached.",
      "Сетевые рекорды недоступны.", "Мережеві рекорди недоступні."}},
    {979, {"Yritä uudelleen?", "Try again?", "Повторить?", "Повторити?"}},
    {980,
     {"Yhdistetään verkkoennätyksiin..", "Connecting to network records..",
      "Подключение к сетевым рекордам..", "Підключення до мережевих рекордів.."}},
    {981,
     {"Luodaan tiliä, odota hetki..", "Creating account, please wait..",
      "Создание учётной записи, подождите..", "Створення облікового запису, зачекайте.."}},
    {982, {"Verkkoennätykset:", "Network records:", "Сетевые рекорды:", "Мережеві рекорди:"}},
    {983,
     {"Lähetetään tuloksia verkkoennätyspalvelimelle", "Sending results to network records server",
      "Отправка результатов на сервер сетевых рекордов",
      "Надсилання результатів на сервер мережевих рекордів"}},
    {984,
     {"Tulokset lähetettiin onnistuneesti.", "Results are sent successfully.",
      "Результаты успешно отправлены.", "Результати успішно надіслано."}},
    // 985 is followed by a blank and the reason (999 to 1003).
    {985,
     {"Tulosten lähetys verkkoennätyksiin epäonnistui.",
      "Sending the results to network records failed.",
      "Не удалось отправить результаты в сетевые рекорды.",
      "Не вдалося надіслати результати до мережевих рекордів."}},
    {986, {"Peruuta", "Cancel", "Отмена", "Скасувати"}},
    {987,
     {"Aktivointilinkki on lähetetty sähköpostiisi.",
      "Activation link has been sent to your e-mail.",
      "Ссылка для активации отправлена на ваш e-mail.",
      "Посилання для активації надіслано на ваш e-mail."}},
    {988,
     {"Muista tarkistaa myös roskapostikansio!",
      "Remember to check also from the junk-mail folder!",
      "Не забудьте проверить и папку со спамом!", "Не забудьте перевірити й теку зі спамом!"}},
    {989, {"Nimimerkki on vaihdettu.", "Nick has been changed.", "Ник изменён.", "Нік змінено."}},
    {990,
     {"Olet nyt virallinen ennätysisäntä.", "You are now an official records host.",
      "Теперь вы официальный хост рекордов.", "Тепер ви офіційний хост рекордів."}},

    // Network-records change list in the HUD.
    {991,
     {"Muutokset verkkoennätyksissä:", "Changes in network records:",
      "Изменения в сетевых рекордах:", "Зміни в мережевих рекордах:"}},
    {992,
     {"- Ei parannuksia tuloksiin -", "- No result improvement -", "- Улучшений нет -",
      "- Покращень немає -"}},
    // Period titles: 993 + period (all time, season, week).
    {993,
     {"Kaikkien aikojen parhaat", "All time best results", "Лучшие результаты всех времён",
      "Найкращі результати всіх часів"}},
    {994,
     {"Kauden parhaat tulokset", "This season's best results", "Лучшие результаты сезона",
      "Найкращі результати сезону"}},
    {995,
     {"Viikon parhaat tulokset", "This week's best results", "Лучшие результаты недели",
      "Найкращі результати тижня"}},
    {996, {"Kokonaispaino", "Total weight", "Общий вес", "Загальна вага"}},
    {997, {"kaikki järvet", "all lakes", "все озёра", "усі озера"}},
    {998, {"sija", "rank", "место", "місце"}},

    // Reasons of a failed records upload.
    {999,
     {"Verkkoennätykset eivät vastanneet.", "Network records did not reply.",
      "Сетевые рекорды не ответили.", "Мережеві рекорди не відповіли."}},
    {1000,
     {"Yhteysvirhe verkkoennätyksiin.", "Connection error to network records.",
      "Ошибка связи с сетевыми рекордами.", "Помилка з'єднання з мережевими рекордами."}},
    {1001,
     {"Verkkoennätykset eivät hyväksyneet pelin isäntää",
      "Game host was not accepted by network records", "Сетевые рекорды не приняли хост игры",
      "Мережеві рекорди не прийняли хост гри"}},
    {1002,
     {"Verkkoennätykset eivät hyväksyneet tiliäsi.",
      "Your account was not accepted by network records.",
      "Сетевые рекорды не приняли вашу учётную запись.",
      "Мережеві рекорди не прийняли ваш обліковий запис."}},
    {1003,
     {"Järveä ei ole verkkoennätyksissä.", "The lake is not in network records.",
      "Этого озера нет в сетевых рекордах.", "Цього озера немає в мережевих рекордах."}},
    {1004,
     {"Huom! Lähetys verkkoennätyksiin epäonnistui osalla pelaajista.",
      "Note! Sending to network records did not succeed for some players.",
      "Внимание! Для некоторых игроков отправка в сетевые рекорды не удалась.",
      "Увага! Для деяких гравців надсилання до мережевих рекордів не вдалося."}},

    // First half of a sentence; the second half is text 1006.
    {1005,
     {"Huom: Voit hakea viralliseksi", "Note: You can apply for an official",
      "Совет: подайте заявку на роль официального", "Порада: подайте заявку на роль офіційного"}},
};
} // namespace

// The row count comes from the array itself, so adding or removing a row changes it without a
// second edit; ids 801 to 1005 give 1005 - 801 + 1 = 205 rows. std::size needs the real array and
// would not compile on a plain pointer. kRows has static storage and lasts for the whole program,
// although its name is visible only in this source file. A const object at namespace scope is
// local to its source file by default in C++, so others can link to this one only if an extern
// declaration comes before the definition.
const TextContentRange g_texts_0801_1005 = {kRows, std::size(kRows)};
