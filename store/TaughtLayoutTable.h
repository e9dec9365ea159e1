#pragma once
// The layouts the user taught from one example (등록한 형식), kept in a table of Quillet's own in
// data.db (store/QuilletTables.h). The store keeps each layout as the parser writes it
// (parser/taught/TaughtLayout.h: layoutData) and knows nothing of its meaning; names are unique.
// A data.db without the table reads as "none"; only save() makes it.

#include "store/QuilletSession.h"
#include "store/StoreRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ExpenseDAO;

struct StoredLayout {
    std::int64_t id = 0;
    std::u16string name;         // the user's name for it, unique
    std::u16string senderFamily; // parser/taught/SenderFamilyKey.h
    std::u16string data;         // the layout as parser/taught writes it
    std::u16string example;      // the text it was taught from
    std::int32_t cardType = 0;   // row of the card table (or a card the user added, store/UserCards.h)
    bool cancellation = false;   // its texts are cancellations
    std::u16string createdAt;    // YYYY-MM-DD HH:MM:SS, local time; set by save()
};

using StoredLayoutCallback = std::function<void(const StoredLayout& layout)>;

enum class LayoutWrite {
    Done,
    NotFound,  // no layout has that name; nothing changed
    NameTaken, // another layout has the new name; nothing changed
    Failed,    // the store refused; nothing changed (the error block says why)
};

class TaughtLayoutTable {
public:
    // Over the store's open connection; the store must outlive this object.
    explicit TaughtLayoutTable(ExpenseDAO& store);

    // Adds the layout (its id and createdAt are set on Done), the table made first when the file
    // lacks it.
    LayoutWrite save(StoredLayout& layout);
    // One call per layout, in the order they were taught. false when the read failed.
    bool list(const StoredLayoutCallback& callback);
    LayoutWrite rename(std::u16string_view name, std::u16string_view newName);
    LayoutWrite remove(std::u16string_view name);

private:
    QuilletSession session_;
};
