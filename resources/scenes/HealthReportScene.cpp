#include "app/HealthReportViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/SceneBuilder.h"
#include "ui_HealthReportScene.h"

#include <QDialogButtonBox>

// The health report, presented over the window by the root scene's segue "healthReport" (Vault
// ▸ Health Report…). Close or Escape closes it; so does the lock.
Scene healthReportScene() {
    using Form = Ui::HealthReportScene;
    using Controller = HealthReportViewController;
    return SceneBuilder<Controller, Form>("HealthReport")
        .wire([](Controller& controller, Form& form) {
            controller.setSummaryLabel(form.summaryLabel);
            controller.setProgressBar(form.progressBar);
            controller.setCancelButton(form.cancelButton);
            controller.setBreachButton(form.breachButton);
            controller.setReportTable(form.reportTable);
            QObject::connect(form.buttonBox, &QDialogButtonBox::rejected, &controller,
                             [&controller] { controller.dismissController(&controller); });
        })
        .build();
}
