#pragma once

#include <QDialog>

class CategoryItemModel;
class QAction;
class QComboBox;
class QDataWidgetMapper;
class QGraphicsItem;
class QLabel;
class QListView;
class QStackedWidget;
class QTreeView;
class ResourcePropertyPanel;
class SearchableResourceModel;
class TagItemModel;
struct pdrRepository;

// Browses the repository named by the settings by category or by tag, shows the properties of
// the selected resource and inserts resources into the poster. Follows changes of the
// repository setting.
class ResourcesBrowserDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ResourcesBrowserDialog(QWidget *parent = nullptr);
    ~ResourcesBrowserDialog() override;

    bool hasRepository() const { return m_repository; }

Q_SIGNALS:
    void itemCreated(QGraphicsItem *item);

public Q_SLOTS:
    // Reopens the repository named by the settings (the argument is not used).
    void setRepository(const QString &path = QString());

private Q_SLOTS:
    void on_cmbBrowseType_currentIndexChanged(int index);
    void on_tvCategories_activated(const QModelIndex &index);
    void on_lvTags_activated(const QModelIndex &index);
    void on_lvResources_activated(const QModelIndex &index);
    void on_actInsert_triggered();
    void on_lvResources_customContextMenuRequested(const QPoint &position);

private:
    void buildForm();
    void insertResource(int row);
    void updateStatus();

    pdrRepository *m_repository = nullptr;
    CategoryItemModel *m_categories = nullptr;
    TagItemModel *m_tags = nullptr;
    SearchableResourceModel *m_resources = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;

    QAction *m_actInsert = nullptr;
    QComboBox *m_cmbBrowseType = nullptr;
    QStackedWidget *m_swBrowseViews = nullptr;
    QTreeView *m_tvCategories = nullptr;
    QListView *m_lvTags = nullptr;
    QListView *m_lvResources = nullptr;
    ResourcePropertyPanel *m_properties = nullptr;
    QLabel *m_status = nullptr;
};
