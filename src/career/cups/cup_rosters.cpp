// The opponents of the cups: fishers of the lakeside villages, in Latin-1
// (converted to the game character set once, before first use).

#include "career/cups/cup.h"

const int32_t g_cupRosterSizes[4] = {2, 23, 16, 13};

CupRosterEntry g_cupRosters[4][23] = {
    // Pool one: the two champions.
    {
        {"Kalevi Tuomainen", 10, 0},
        {"Annikki Harju", 10, 0},
    },
    // Pool two: the strong fishers.
    {
        {"Olavi Kemppainen", 9, 0},     {"Veikko Huttunen", 9, 0},    {"Erkki Ker\xe4nen", 9, 0},
        {"Paavo Lindqvist", 8, 0},      {"Mauno Rytk\xf6nen", 8, 0},  {"Heikki Saarela", 8, 0},
        {"Aarne Moilanen", 8, 0},       {"Lauri Hyv\xf6nen", 7, 0},   {"Martti Peltola", 7, 0},
        {"Kauko Valtonen", 7, 0},       {"Esko Jylh\xe4", 9, 0},      {"Ilmari Nyk\xe4nen", 8, 0},
        {"Viljo Tolonen", 7, 0},        {"Onni Karjalainen", 7, 0},   {"Yrj\xf6 Happonen", 8, 0},
        {"Sulo Mustonen", 7, 0},        {"Hannes Lepp\xe4nen", 9, 0}, {"Antero Vainio", 7, 0},
        {"Kustaa Honkanen", 8, 0},      {"Eino Sepp\xe4l\xe4", 7, 0}, {"Niilo Partanen", 8, 0},
        {"Jalmari Ruotsalainen", 7, 0}, {"Aukusti Kinnunen", 9, 0},
    },
    // Pool three: the club fishers.
    {
        {"Raimo Suominen", 6, 0},
        {"Tapio Laitinen", 5, 0},
        {"Marjatta V\xe4is\xe4nen", 5, 1},
        {"Unto Ahonen", 4, 0},
        {"Kalle Hirvonen", 6, 0},
        {"Veli Pulkkinen", 5, 0},
        {"Aimo Rissanen", 4, 0},
        {"Taisto Oksanen", 6, 0},
        {"Arvi Tikkanen", 5, 0},
        {"Eljas Nousiainen", 4, 0},
        {"Toivo Heinonen", 6, 0},
        {"Lasse \xc5kerberg", 5, 0},
        {"Jouko Savolainen", 4, 0},
        {"Pertti Laakso", 6, 0},
        {"Allan Halonen", 5, 0},
        {"Reino Kauppinen", 4, 0},
    },
    // Pool four: the weekend fishers.
    {
        {"Juho Lyytik\xe4inen", 3, 0},
        {"Aatu Ven\xe4l\xe4inen", 2, 0},
        {"Sanni Turkki", 3, 1},
        {"Mikko Paananen", 2, 0},
        {"Elias Kokko", 3, 0},
        {"Oskari Hakala", 2, 0},
        {"Valtteri Nurmi", 3, 0},
        {"Eetu Koivisto", 2, 0},
        {"Aleksi Sorsa", 3, 0},
        {"Ville Parviainen", 2, 0},
        {"Joonas Ketola", 3, 0},
        {"Kimmo Rautio", 2, 0},
        {"Teemu Alanko", 3, 0},
    },
};

// The field of the lake Peräjärvi cup, in its fixed order; the first four
// play the special roles of that lake's races.
const CupSpecialOpponent g_cupSpecialOpponents[12] = {
    {"Ukko Pekkarinen", 59, 7}, {"Toivo J\xe4\xe4l\xe4", 61, 5}, {"Vieno Routa", 63, 5},
    {"Hilma Kivel\xe4", 62, 5}, {"Sakari Ilves", 66, 4},         {"Aune Korpela", 67, 4},
    {"Emil Sarvela", 60, 4},    {"Iida Paasivuori", 68, 5},      {"Frans Mikkola", 64, 5},
    {"Lyyli Hiltunen", 65, 5},  {"Ville Pekkarinen", 57, 1},     {"Tyyne J\xe4\xe4l\xe4", 58, 1},
};
