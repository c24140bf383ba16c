/*
 * Supplies one consecutive block of translated interface texts as constant data: a row holds a
 * numeric text id and its four wordings. The rows stay private to this file, and the code using
 * them gets at them through one exported range, a pointer to the first row and a row count.
 * Nothing is computed or copied while the program runs, so changing a wording means changing a
 * literal here.
 */
#include "texts/text_content.h"
#include <iterator>

// The notice of a data file found damaged at start: the title, the file
// label, one label per outcome (each followed by the parts it names), the
// kept copy's label, and the parts.
// Order: Finnish, English, Russian, Ukrainian.
namespace {
// The ids run from 1502 to 1519 without a gap or a repeat, in rising order, which matches the two
// numbers in the name of the exported range. A wording is placed only by its position in the inner
// braces, so leaving one out would move the later languages one place forward.
const TextContentRow kRows[] = {
    {1502,
     {"Tallennetut tiedot vaurioituivat", "Saved data was damaged", "Сохранённые данные повреждены",
      "Збережені дані пошкоджено"}},
    {1503, {"Vaurioitunut tiedosto:", "Damaged file:", "Повреждённый файл:", "Пошкоджений файл:"}},
    {1504,
     {"Palautettu aiemmasta kopiosta:", "Taken back from the earlier copy:",
      "Восстановлено из предыдущей копии:", "Відновлено з попередньої копії:"}},
    {1505,
     {"Luettu osittain, lukematon osa säilyy tiedostossa:",
      "Partly read, the unread part is kept in the file:",
      "Прочитано частично, непрочитанное сохранено в файле:",
      "Прочитано частково, непрочитане збережено у файлі:"}},
    {1506,
     {"Ei luettavissa, säilytetty muuttamattomana:", "Not readable, kept unchanged:",
      "Не читается, сохранено без изменений:", "Не читається, збережено без змін:"}},
    {1507, {"Menetetty:", "Lost:", "Потеряно:", "Втрачено:"}},
    {1508, {"Aloitettu alusta:", "Started anew:", "Начато заново:", "Розпочато заново:"}},
    {1509,
     {"Vaurioitunut kopio on tallessa:", "The damaged copy is kept as:",
      "Повреждённая копия сохранена как:", "Пошкоджену копію збережено як:"}},
    {1510,
     {"Vaurioitunutta kopiota ei voitu tallentaa.", "The damaged copy could not be kept.",
      "Повреждённую копию сохранить не удалось.", "Пошкоджену копію зберегти не вдалося."}},
    {1511, {"pelaajaprofiilit", "player profiles", "профили игроков", "профілі гравців"}},
    {1512, {"cupit", "cups", "кубки", "кубки"}},
    {1513, {"joukkuetiedot", "team information", "сведения о командах", "відомості про команди"}},
    {1514, {"kaikki tiedot", "all the data", "все данные", "усі дані"}},
    {1515, {"asetukset", "the settings", "настройки", "налаштування"}},
    {1516, {"ennätykset", "the records", "рекорды", "рекорди"}},
    {1517,
     {"haasteiden eteneminen", "the challenge progress", "прогресс испытаний",
      "прогрес випробувань"}},
    {1518,
     {"Kaikki tiedot voitiin silti lukea.", "Everything in it could still be read.",
      "Всё содержимое удалось прочитать.", "Увесь вміст вдалося прочитати."}},
    {1519,
     {"Luettu siltä osin kuin ehjä:", "Read as far as it was sound:",
      "Прочитано в пределах неповреждённого:", "Прочитано в межах непошкодженого:"}},
};
} // namespace

// std::size counts the rows at compile time, here 18, so a row added above is included without a
// second number to keep in step.
const TextContentRange g_texts_1502_1519 = {kRows, std::size(kRows)};
