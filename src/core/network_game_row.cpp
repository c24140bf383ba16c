/*
 * Keeps a row's two texts as heap copies that the constructor makes and the destructor frees, with
 * both setters going through one helper that raises changed only on a real difference.
 */
#include "core/network_game_row.h"

#include <cstdlib>
#include <cstring>

namespace {

void replace_text(char*& field, const char* text, uint8_t& changed) {
    if (!text) text = "";
    if (field && std::strcmp(field, text) == 0) return;
    // The copy is made before the old text is freed, so text may point into field itself, and a
    // failed allocation keeps the old value.
    char* copy = strdup(text);
    if (!copy) return;
    std::free(field);
    field = copy;
    changed = 1;
}

} // namespace

NetworkGameRow::NetworkGameRow() : address(strdup("")), hostName(strdup("")) {}

NetworkGameRow::~NetworkGameRow() {
    std::free(address);
    address = nullptr;
    std::free(hostName);
    hostName = nullptr;
}

void NetworkGameRow::setAddress(const char* text) {
    replace_text(address, text, changed);
}

void NetworkGameRow::setHostName(const char* text) {
    replace_text(hostName, text, changed);
}
