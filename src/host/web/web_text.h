#pragma once
// Encoding outside texts for the host's web pages and JSON documents. Every
// value a page shows goes through one of these, so a player's name or a
// hello text holding markup is shown as text and never runs.

#include <string>

// HTML-encodes a game-set text for element text and quoted attribute
// values alike: & < > " ' become entities, Cyrillic letters "&#x%04x;";
// the Finnish letters stay game bytes (the page is converted to Latin-1
// when it is sent); control bytes and bytes that are no letter are dropped.
std::string web_html(const char* text);
inline std::string web_html(const std::string& text) {
    return web_html(text.c_str());
}

// Escapes a game-set text for a JSON string and converts its Finnish letters
// to Latin-1: '"' and '\' get a backslash, a line feed is "\n" and every other
// byte below 0x20 (and 0x7F) is "\u00XX".
std::string web_json_latin1(const char* text);
inline std::string web_json_latin1(const std::string& text) {
    return web_json_latin1(text.c_str());
}

// The Finnish letters of a game-set text as Latin-1 bytes.
std::string web_latin1(const std::string& text);

// A Latin-1 document as UTF-8: the Finnish letters become their UTF-8
// forms, every other byte above 127 a blank.
std::string web_latin1_to_utf8(const std::string& text);
