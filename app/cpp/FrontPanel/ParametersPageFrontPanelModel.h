#pragma once

// The parameters of one block laid out on six front-panel footswitches, a page at a time: a list
// model of always six rows, each naming a footswitch and the parameter it shows on the current
// page. GUI thread only. The parameters model and its parameters are not owned: guarded
// references empty themselves when they are destroyed.

#include <vector>

#include "FrontPanel/FrontPanelItems.h"

#include <QAbstractListModel>
#include <QVariantList>

class AbstractRegularParameter;
class ParametersModel;

class ParametersPageFrontPanelModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(ParametersModel* parametersModel READ parametersModel WRITE setParametersModel NOTIFY paramModelChanged)
    Q_PROPERTY(int pagesCount READ pagesCount NOTIFY pagesCountChanged)
    Q_PROPERTY(int currentPageIndex READ currentPageIndex WRITE setCurrentPageIndex NOTIFY currentPageIndexChanged)
    Q_PROPERTY(QVariantList parametersOrder READ parametersOrder WRITE setParametersOrder NOTIFY parametersOrderChanged)

public:
    enum class ParametersType { Regular = 0, Sliders = 1, Separate = 2 };
    Q_ENUM(ParametersType)
    enum Roles { FootswitchIdRole = Qt::UserRole, ParameterModelRole };
    static constexpr int kRowCount = 6;

    explicit ParametersPageFrontPanelModel(QObject* parent = nullptr);

    ParametersModel* parametersModel() const;
    void setParametersModel(ParametersModel* model);
    int pagesCount() const { return pagesCount_; }
    int currentPageIndex() const { return currentPageIndex_; }
    void setCurrentPageIndex(int index);
    QVariantList parametersOrder() const { return parametersOrder_; }
    void setParametersOrder(const QVariantList& order);

    Q_INVOKABLE void togglePage();
    Q_INVOKABLE void resetCurrentPageIndex();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void paramModelChanged(ParametersModel* parameters);
    void pagesCountChanged(int pagesCount);
    void currentPageIndexChanged(int currentPageIndex);
    void parametersOrderChanged(QVariantList order);

private:
    void applyModel(ParametersModel* model, bool force);
    void rebuildPages(const std::vector<std::string>& ids);

    QPointer<ParametersModel> parametersModel_;
    int pagesCount_ = 1;
    int currentPageIndex_ = 0;
    std::vector<QPointer<AbstractRegularParameter>> pageParameters_;
    QVariantList parametersOrder_;
};
