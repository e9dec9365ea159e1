#pragma once
// "분류 규칙", opened from the list's menu: the user's rules (their conditions in words and the
// category each gives) and the shops the book has learned from the user's choices. A rule picked
// in the list fills the form under the lists; "규칙추가" stores the form as a new rule, "규칙수정"
// puts it in place of the picked rule, "규칙삭제" removes the picked rule after asking. A learned
// shop picked fills the form as a rule for that shop, and "가맹점 삭제" forgets it after asking.
// "규칙 다시 적용" first counts the automatically categorised expenses that would change, says how
// many, and asks before it changes them; the user's own choices are never touched.

#include "book/CTaskView.h"

#include <QStringList>
#include "book/ExpenseListModel.h"
#include "categories/UserRule.h"
#include "store/CategoryRecords.h"

#include <optional>
#include <vector>

class PictureWidget;
class QComboBox;
class QLineEdit;
class QTableView;

class CQuilletRulesView : public CTaskView {
    Q_OBJECT
public:
    CQuilletRulesView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;
    // A rule typed or changed in the form and not added or saved yet.
    bool HasUnsavedInput() const override;

    // Reads the rules and the learned shops again; a read that fails says "오류".
    void LoadLists();
    void AddRule();
    void ModifyRule();
    void DeleteRule();
    void ForgetShop();
    void ReapplyRules();
    // Picks a row of a list as a click would (tests); -1 picks none.
    void SelectRule(int row);
    void SelectShop(int row);

    const ExpenseListModel& RuleRows() const { return m_ruleRows; }
    const ExpenseListModel& ShopRows() const { return m_shopRows; }
    // The rule the form describes, or the notice that says what is wrong with it.
    std::optional<UserRule> FormRule(QString& problem) const;

private:
    void CreateControls();
    void FillForm(const UserRule& rule);
    QStringList FormSnapshot() const;
    void FillCategoryList();
    int SelectedRow(const QTableView& list) const;
    // After a change: the lists again, the changed rule picked when it is still there.
    void ReloadAndSelect(std::optional<std::int64_t> ruleId);
    // Says what a refused or failed change means; true when the change was done.
    bool Report(const CategoryEdit& edit, const QString& failure);

    ExpenseListModel m_ruleRows;
    ExpenseListModel m_shopRows;
    std::vector<UserRule> m_rules;
    std::vector<LearnedShop> m_shops;

    PictureWidget* m_titlePicture = nullptr;
    QTableView* m_ruleList = nullptr;
    QTableView* m_shopList = nullptr;
    QComboBox* m_shopCondition = nullptr;
    QLineEdit* m_shopText = nullptr;
    QComboBox* m_card = nullptr;
    QLineEdit* m_leastAmount = nullptr;
    QLineEdit* m_mostAmount = nullptr;
    QComboBox* m_category = nullptr;
    QStringList m_filled; // the form as last filled or saved
};
