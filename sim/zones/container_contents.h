#pragma once
// One page of a salvage container as the server (or, playing without it, the client itself)
// answers it: the page's head and its rows, read from the ContainerContents image field by field
// and bounded to the twelve rows the image holds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/network_client.h"
#include "rules/item_record.h"

namespace halcyra {

struct GameClient;

inline constexpr size_t kContainerRowsPerPage = 12;

// What a row holds, by its pickup kind.
inline constexpr uint8_t kContainerRowAlloy = 0;
inline constexpr uint8_t kContainerRowIridium = 4;
inline constexpr uint8_t kContainerRowPlutonium = 5;
inline constexpr uint8_t kContainerRowUranium = 6;
inline constexpr uint8_t kContainerRowMegaAlloy = 8;  // always 100 alloy
inline constexpr uint8_t kContainerRowItem = 9;
inline constexpr uint8_t kContainerRowBlueprint = 10;
inline constexpr uint8_t kContainerRowHullCore = 11;
inline constexpr uint8_t kContainerRowBurst = 13;

struct ContainerPageHead {
    uint32_t sequence = 0;
    uint32_t zoneInstance = 0;
    uint32_t container = 0;
    uint16_t page = 0;
    uint16_t totalRows = 0;
    size_t filledRows = 0;  // at most kContainerRowsPerPage
    bool valid = false;
    std::string_view text;  // up to its NUL or the field's end; lives in the image
};

struct ContainerRow {
    uint32_t id = 0;
    uint8_t kind = 0;
    // The row's item bytes as an item record (its presence set); for hull cores and other records
    // the kind byte holds a hull class.
    ItemRecord item;
    uint32_t amount = 0;
};

ContainerPageHead readContainerPageHead(const ContainerContentsImage& contents);
// Row `index` of the page; an empty row past the twelve the image holds.
ContainerRow readContainerRow(const ContainerContentsImage& contents, size_t index);

// The contents the container window and its take rules read: the server's answer while the
// server keeps the containers, else the client's own.
bool serverKeepsContainers(const GameClient* client);
const ContainerContentsImage& shownContainerContents(const GameClient* client);
// Whether the shown contents are those of the container the window shows.
bool containerContentsMatchWindow(const GameClient* client);

}  // namespace halcyra
