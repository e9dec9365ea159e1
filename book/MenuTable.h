#pragma once
// The book's menus and commands. A menu is the phone's two-key menu bar: a pop-up "메뉴" and one
// top-level command. Commands keep the numeric ids the views and the frame dispatch on.

#include <span>
#include <string_view>

enum BookMenu : int {
    kMenuList = 128,
    kMenuDetail = 131,
    kMenuSettings = 132,
    kMenuEntry = 133,
    kMenuImport = 160,
    kMenuChart = 170,
    kMenuTrash = 180,
    kMenuRules = 190,
    kMenuUnrecognised = 200,
    kMenuTeach = 210,
    kMenuLayouts = 220,
    kMenuChartMonth = 230, // the list over a month picked in the chart
    kMenuHiddenTexts = 240, // "무시한 문자" in the unrecognised view
    kMenuCardBills = 250,
};

enum BookCommand : int {
    kCommandExit = 32778,
    kCommandOpenDetail = 32780,
    kCommandCloseDetail = 32792,
    kCommandModifyExpense = 32793,
    kCommandDeleteExpense = 32794,
    kCommandOpenSettings = 32796,
    kCommandSaveSettings = 32800,
    kCommandCloseSettings = 32801,
    kCommandOpenEntry = 32803,
    kCommandSaveExpense = 32807,
    kCommandCloseEntry = 32809,
    kCommandImport = 32819, // opens the import view from the list; imports the checked rows there
    kCommandCloseImport = 32821,
    kCommandSelectAll = 32826,
    kCommandDeselectAll = 32827,
    kCommandOpenChart = 32850,
    kCommandChartShowMonth = 32851, // the picked month in the list, one row per expense
    kCommandChartRefresh = 32852,
    kCommandCloseChart = 32853,
    kCommandChartByCard = 32854,
    kCommandChartByCategory = 32855,
    kCommandOpenTrash = 32860,
    kCommandTrashRestore = 32861,
    kCommandTrashEmpty = 32862,
    kCommandCloseTrash = 32863,
    kCommandOpenRules = 32870,
    kCommandRuleAdd = 32871,
    kCommandRuleModify = 32872,
    kCommandRuleDelete = 32873,
    kCommandShopForget = 32874,
    kCommandRulesReapply = 32875,
    kCommandCloseRules = 32876,
    kCommandOpenUnrecognised = 32900,
    kCommandUnrecognisedRecord = 32901, // "지출로 기록": the entry view filled from the text
    kCommandUnrecognisedTeach = 32902,  // "형식 등록": the teach view over the text
    kCommandUnrecognisedHide = 32903,   // "무시"
    kCommandCloseUnrecognised = 32904,
    kCommandUnrecognisedTodays = 32906,     // turn today's formats on and store the texts they take
    kCommandUnrecognisedShowHidden = 32907, // "무시한 문자"
    kCommandUnrecognisedUnhide = 32908,     // "무시 취소"
    kCommandCloseHiddenTexts = 32909,       // back to the texts not hidden
    kCommandOpenLayouts = 32905,
    kCommandTeachMarkAmount = 32910, // the words selected in the text become the amount
    kCommandTeachMarkShop = 32911,   // the words selected in the text become the shop
    kCommandTeachSave = 32912,
    kCommandCloseTeach = 32913,
    kCommandLayoutRename = 32920,
    kCommandLayoutDelete = 32921,
    kCommandCloseLayouts = 32922,
    kCommandCloseChartMonth = 32930, // back to the range the list had before the chart's month
    kCommandOpenCardBills = 32940,
    kCommandCardBillsShowBill = 32941, // the picked card's bill period in the list
    kCommandCardBillsRefresh = 32942,
    kCommandCloseCardBills = 32943,
};

// One item; command 0 is a separator.
struct MenuItem {
    int command;
    std::u16string_view text;
};

struct MenuDefinition {
    int id;
    std::span<const MenuItem> popupItems; // the items of the pop-up "메뉴"
    MenuItem secondItem;                  // the top-level command beside it
};

inline constexpr std::u16string_view kPopupMenuTitle = u"메뉴";

// The definition of a menu id, or nullptr for an id the book does not have.
const MenuDefinition* findMenu(int menuId);
