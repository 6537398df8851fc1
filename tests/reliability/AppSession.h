#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QString>

class AuthViewController;
class MainViewController;
class ListedItem;
class VaultSelectionViewController;
class VaultViewController;
class ViewController;
class webforms_WebFormViewController;

namespace reliability {

// The application's main window made from the real storyboard, driven as a user would drive it:
// through its widgets and the controllers' own actions. Standard output (the diagnostic lines)
// is kept off the test's output while the session runs.
class AppSession {
public:
    // Shows the main window and lets the launch run (the root view's appearance).
    AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    // Closes the window and lets the closed scenes go.
    ~AppSession();

    MainViewController& root() const;
    AuthViewController* auth() const;
    VaultSelectionViewController* selection() const;
    VaultViewController* browser() const;

    // Selects the first vault the selection scene lists and confirms it with the select button.
    // False when the scene is not there or lists nothing.
    bool confirmFoundVault();
    // Types the password into the unlock scene's field and presses Return. True when the browser
    // is embedded afterwards.
    bool submitPassword(const QString& password);

    // The item rows of the outline, top to bottom, as the outline shows them.
    std::vector<std::shared_ptr<ListedItem>> itemsShown() const;
    // Selects the outline row of `item`, which shows it in the detail. False when not shown.
    bool selectItem(const std::shared_ptr<ListedItem>& item);
    // The login pane, when the detail shows a web form.
    webforms_WebFormViewController* webFormPane() const;
    // On the login pane: the copy buttons, then the reveal button, whose popover is then closed.
    // Returns the clipboard's text after each copy and the popover's text, in that order.
    std::vector<QString> copyAndReveal();
    // The text each pane shows for the item now selected (the login fields, or the unsupported
    // pane's text), to tell that the item really was decrypted.
    QString shownText() const;

private:
    std::unique_ptr<ViewController> m_window;
};

// Lets queued calls (viewDidAppear) and deferred deletions (closed dialogs) run.
void settle();

} // namespace reliability
