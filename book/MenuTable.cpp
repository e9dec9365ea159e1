#include "book/MenuTable.h"

#include <array>

namespace {

constexpr MenuItem kSeparator{0, u""};

constexpr std::array kListItems{
    MenuItem{kCommandOpenDetail, u"상세보기"}, MenuItem{kCommandOpenChart, u"지출그래프"},
    MenuItem{kCommandOpenCardBills, u"카드 청구"}, kSeparator,
    MenuItem{kCommandOpenEntry, u"내용추가"},  MenuItem{kCommandImport, u"지난내용반영"},
    MenuItem{kCommandOpenTrash, u"휴지통"},    MenuItem{kCommandOpenRules, u"분류 규칙"},
    MenuItem{kCommandOpenUnrecognised, u"미인식 문자"}, MenuItem{kCommandOpenLayouts, u"등록한 형식"}, kSeparator,
    MenuItem{kCommandOpenSettings, u"환경설정"},
};
constexpr std::array kDetailItems{
    MenuItem{kCommandModifyExpense, u"내용수정"},
    MenuItem{kCommandDeleteExpense, u"내용삭제"},
};
constexpr std::array kSettingsItems{MenuItem{kCommandSaveSettings, u"설정저장"}};
constexpr std::array kEntryItems{MenuItem{kCommandSaveExpense, u"내용저장"}};
constexpr std::array kImportItems{
    MenuItem{kCommandSelectAll, u"전체선택"},
    MenuItem{kCommandDeselectAll, u"전체선택해제"},
    MenuItem{kCommandImport, u"선택내용반영"},
};

constexpr std::array kChartItems{
    MenuItem{kCommandChartShowMonth, u"상세보기"},
    MenuItem{kCommandChartRefresh, u"새로고침"},
    kSeparator,
    MenuItem{kCommandChartByCard, u"카드별 보기"},
    MenuItem{kCommandChartByCategory, u"분류별 보기"},
};

constexpr std::array kChartMonthItems{MenuItem{kCommandOpenDetail, u"상세보기"}};

constexpr std::array kCardBillsItems{
    MenuItem{kCommandCardBillsShowBill, u"상세보기"},
    MenuItem{kCommandCardBillsRefresh, u"새로고침"},
};

constexpr std::array kTrashItems{
    MenuItem{kCommandTrashRestore, u"복원"},
    MenuItem{kCommandTrashEmpty, u"비우기"},
};

constexpr std::array kRulesItems{
    MenuItem{kCommandRuleAdd, u"규칙추가"},      MenuItem{kCommandRuleModify, u"규칙수정"},
    MenuItem{kCommandRuleDelete, u"규칙삭제"},   kSeparator,
    MenuItem{kCommandShopForget, u"가맹점 삭제"}, kSeparator,
    MenuItem{kCommandRulesReapply, u"규칙 다시 적용"},
};

constexpr std::array kUnrecognisedItems{
    MenuItem{kCommandUnrecognisedRecord, u"지출로 기록"},
    MenuItem{kCommandUnrecognisedTeach, u"형식 등록"},
    MenuItem{kCommandUnrecognisedHide, u"무시"},
    kSeparator,
    MenuItem{kCommandUnrecognisedTodays, u"최신 형식 켜고 저장"},
    MenuItem{kCommandUnrecognisedShowHidden, u"무시한 문자"},
};

constexpr std::array kHiddenTextsItems{MenuItem{kCommandUnrecognisedUnhide, u"무시 취소"}};

constexpr std::array kTeachItems{
    MenuItem{kCommandTeachMarkAmount, u"선택을 금액으로"},
    MenuItem{kCommandTeachMarkShop, u"선택을 사용장소로"},
    kSeparator,
    MenuItem{kCommandTeachSave, u"형식저장"},
};

constexpr std::array kLayoutsItems{
    MenuItem{kCommandLayoutRename, u"이름변경"},
    MenuItem{kCommandLayoutDelete, u"삭제"},
};

constexpr std::array kMenus{
    MenuDefinition{kMenuList, kListItems, {kCommandExit, u"종료"}},
    MenuDefinition{kMenuDetail, kDetailItems, {kCommandCloseDetail, u"닫기"}},
    MenuDefinition{kMenuSettings, kSettingsItems, {kCommandCloseSettings, u"닫기"}},
    MenuDefinition{kMenuEntry, kEntryItems, {kCommandCloseEntry, u"닫기"}},
    MenuDefinition{kMenuImport, kImportItems, {kCommandCloseImport, u"닫기"}},
    MenuDefinition{kMenuChart, kChartItems, {kCommandCloseChart, u"닫기"}},
    MenuDefinition{kMenuChartMonth, kChartMonthItems, {kCommandCloseChartMonth, u"닫기"}},
    MenuDefinition{kMenuTrash, kTrashItems, {kCommandCloseTrash, u"닫기"}},
    MenuDefinition{kMenuRules, kRulesItems, {kCommandCloseRules, u"닫기"}},
    MenuDefinition{kMenuUnrecognised, kUnrecognisedItems, {kCommandCloseUnrecognised, u"닫기"}},
    MenuDefinition{kMenuHiddenTexts, kHiddenTextsItems, {kCommandCloseHiddenTexts, u"닫기"}},
    MenuDefinition{kMenuTeach, kTeachItems, {kCommandCloseTeach, u"닫기"}},
    MenuDefinition{kMenuLayouts, kLayoutsItems, {kCommandCloseLayouts, u"닫기"}},
    MenuDefinition{kMenuCardBills, kCardBillsItems, {kCommandCloseCardBills, u"닫기"}},
};

} // namespace

const MenuDefinition* findMenu(int menuId)
{
    for (const MenuDefinition& menu : kMenus) {
        if (menu.id == menuId)
            return &menu;
    }
    return nullptr;
}
