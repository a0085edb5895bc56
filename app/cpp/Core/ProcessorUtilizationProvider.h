#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <QObject>
#include <QString>
#include <QStringList>

// The application's own estimate of how much of the device's signal processor the current chain
// uses, from a fixed cost per model, so that the node library can refuse a block before the
// device would. Costs and totals are percent of the processor; totals are kept rounded to two
// decimals and never clamped.
class AbstractProcessorUtilizationProvider {
public:
    virtual ~AbstractProcessorUtilizationProvider() = default;

    virtual double maximumUtilization() const = 0;
    virtual double utilizationOf(const QString& velmarId) const = 0;
    virtual double currentUtilization() const = 0;
    virtual void removeNode(const QString& velmarId) = 0;
    virtual void addNode(const QString& velmarId) = 0;
    virtual void replaceNode(const QString& oldVelmarId, const QString& newVelmarId) = 0;
    virtual void setNodes(const QStringList& velmarIds) = 0;
    virtual bool canAddNode(const QString& velmarId) const = 0;
    virtual bool canReplaceNode(const QString& oldVelmarId, const QString& newVelmarId) const = 0;
};

// Models that receive the provider as a QObject (NodeSelectionRestrictions) reach the estimate
// through a cast by this name.
Q_DECLARE_INTERFACE(AbstractProcessorUtilizationProvider, "AbstractProcessorUtilizationProvider")

// The cost table and the running total. GUI thread only.
class ProcessorUtilizationProviderImpl : public AbstractProcessorUtilizationProvider {
public:
    // What a model that the profile does not list is charged.
    static constexpr double kUnlistedModelCost = 20.0;

    // Reads the budget and the model costs from the profile document (the device's own by
    // default). Throws std::runtime_error when the document yields no valid model at all.
    explicit ProcessorUtilizationProviderImpl(const std::string& profileDocument);
    ProcessorUtilizationProviderImpl();

    double maximumUtilization() const override { return budget_; }
    double utilizationOf(const QString& velmarId) const override;
    double currentUtilization() const override { return current_; }
    void removeNode(const QString& velmarId) override;
    void addNode(const QString& velmarId) override;
    void replaceNode(const QString& oldVelmarId, const QString& newVelmarId) override;
    void setNodes(const QStringList& velmarIds) override;
    bool canAddNode(const QString& velmarId) const override;
    bool canReplaceNode(const QString& oldVelmarId, const QString& newVelmarId) const override;

private:
    std::unordered_map<QString, double> costs_;
    double budget_ = 0.0;
    double current_ = 0.0;
};

// The provider the screens ask through `insertable` and `swappable`. It follows the signal-chain
// model's node signals through the interface operations and logs the total after each change.
// GUI thread only.
class ProcessorUtilizationProvider : public QObject, public AbstractProcessorUtilizationProvider {
    Q_OBJECT
    Q_INTERFACES(AbstractProcessorUtilizationProvider)

public:
    explicit ProcessorUtilizationProvider(QObject* parent = nullptr);
    // With another profile document than the device's own.
    ProcessorUtilizationProvider(const std::string& profileDocument, QObject* parent);
    ~ProcessorUtilizationProvider() override;

    Q_INVOKABLE bool insertable(QString velmarId) const { return canAddNode(velmarId); }
    Q_INVOKABLE bool swappable(QString oldVelmarId, QString newVelmarId) const {
        return canReplaceNode(oldVelmarId, newVelmarId);
    }

    double maximumUtilization() const override { return impl_->maximumUtilization(); }
    double utilizationOf(const QString& velmarId) const override { return impl_->utilizationOf(velmarId); }
    double currentUtilization() const override { return impl_->currentUtilization(); }
    void removeNode(const QString& velmarId) override;
    void addNode(const QString& velmarId) override;
    void replaceNode(const QString& oldVelmarId, const QString& newVelmarId) override;
    void setNodes(const QStringList& velmarIds) override;
    bool canAddNode(const QString& velmarId) const override { return impl_->canAddNode(velmarId); }
    bool canReplaceNode(const QString& oldVelmarId, const QString& newVelmarId) const override {
        return impl_->canReplaceNode(oldVelmarId, newVelmarId);
    }

private:
    void logTotal() const;

    std::unique_ptr<ProcessorUtilizationProviderImpl> impl_;
};
