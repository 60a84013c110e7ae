#pragma once
// The "Реестр" window: the sites and their tanks with a search by name, the chosen tank's
// table revisions, events and gauges; a revision opened in the main window, two compared
// (the largest difference here, both curves on the graph), one withdrawn. The registry's
// logic is the application's RegistryDesk; the window moves texts in and out.

#include "application/RegistryDesk.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TRegistryForm;
}
class MessageService;
class QTreeWidgetItem;

class TRegistryForm final : public QDialog {
    Q_OBJECT
public:
    struct Host {
        RegistryDesk* desk = nullptr;
        MessageService* messages = nullptr;
        // Makes the revision the main window's table on show.
        std::function<void(const TableInRegistry&, RegistryDesk::RevisionOnShow&&)> openRevision;
        // Shows two revisions on the graph, with how far apart they are.
        std::function<void(const RegistryDesk::Comparison&)> showComparison;
        // Writes the tables of the site's tanks into their gauges, in one pass.
        std::function<void(const registry::Site&)> commissionSite;
    };
    TRegistryForm(Host host, QWidget* parent);
    ~TRegistryForm() override;

    // Reads the registry again: the tree for the search typed, the chosen tank's history. A
    // registry that cannot be read is said, and false returned.
    bool Refresh();
    // Chooses the tank in the tree (after a refresh), as a click would.
    bool ChooseTank(std::int64_t tankId);
    // Chooses revisions in the list by their numbers.
    void ChooseRevisions(const std::vector<int>& numbers);

    void OpenClick();
    void CompareClick();
    void WithdrawClick();
    void CommissionClick();

private:
    void SearchChanged();
    void TankChanged();
    void ShowHistory();
    std::vector<registry::Revision> ChosenRevisions() const;
    void Refused(const Refusal& refusal);

    std::unique_ptr<Ui::TRegistryForm> ui_;
    Host host_;
    std::vector<RegistryDesk::SiteTanks> browsed_;
    std::optional<TableInRegistry> chosen_; // the tank chosen (no revision)
    std::vector<registry::Revision> revisions_;
};
