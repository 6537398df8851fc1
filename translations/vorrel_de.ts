<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>Vorrel %1</source>
        <translation>Vorrel %1</translation>
    </message>
    <message>
        <source>A read-only viewer for password vaults in the agile-keychain folder format.</source>
        <translation>Ein Betrachter für Passworttresore im Agile-Keychain-Ordnerformat, der nur liest und nie schreibt.</translation>
    </message>
    <message>
        <source>Free software under the MIT licence.</source>
        <translation>Freie Software unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <source>Runs with Qt %1 and %2.</source>
        <translation>Läuft mit Qt %1 und %2.</translation>
    </message>
    <message>
        <source>About Vorrel</source>
        <translation>Über Vorrel</translation>
    </message>
</context>
<context>
    <name>ApplicationMain</name>
    <message>
        <source>vault</source>
        <translation>Tresor</translation>
    </message>
    <message>
        <source>[vault]</source>
        <translation>[Tresor]</translation>
    </message>
    <message>
        <source>Reads an agile-keychain or OPVault password vault.</source>
        <translation>Liest einen Passworttresor im Format Agile Keychain oder OPVault.</translation>
    </message>
    <message>
        <source>The vault folder to open (a folder ending in .agilekeychain or .opvault).</source>
        <translation>Der zu öffnende Tresorordner (ein Ordner, dessen Name auf .agilekeychain oder .opvault endet).</translation>
    </message>
</context>
<context>
    <name>AttachmentsSection</name>
    <message>
        <source>Save Attachment</source>
        <translation>Anhang sichern</translation>
    </message>
    <message>
        <source>An attachment is never saved inside the vault folder. Choose another folder.</source>
        <translation>Ein Anhang wird nie im Tresorordner gesichert. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>“%1” exists; it is not replaced.</source>
        <translation>„%1“ ist vorhanden und wird nicht ersetzt.</translation>
    </message>
    <message>
        <source>“%1” is not a regular file; it is not replaced.</source>
        <translation>„%1“ ist keine gewöhnliche Datei und wird nicht ersetzt.</translation>
    </message>
    <message>
        <source>“%1” cannot be written.</source>
        <translation>„%1“ kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Damaged attachment</source>
        <translation>Beschädigter Anhang</translation>
    </message>
    <message>
        <source>This attachment&apos;s file is damaged; it cannot be saved.</source>
        <translation>Die Datei dieses Anhangs ist beschädigt; er kann nicht gesichert werden.</translation>
    </message>
    <message>
        <source>“%1” cannot be read or decrypted: its file is missing or damaged.</source>
        <translation>„%1“ kann nicht gelesen oder entschlüsselt werden: Seine Datei fehlt oder ist beschädigt.</translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation>1 Byte</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>This attachment&apos;s file is a symbolic link; Vorrel does not follow links inside a vault.</source>
        <translation>Die Datei dieses Anhangs ist ein symbolischer Link; Vorrel folgt keinen Links innerhalb eines Tresors.</translation>
    </message>
</context>
<context>
    <name>AuthViewController</name>
    <message>
        <source>about 1 second</source>
        <translation>etwa 1 Sekunde</translation>
    </message>
    <message>
        <source>about %1 seconds</source>
        <translation>etwa %1 Sekunden</translation>
    </message>
    <message>
        <source>about 1 minute</source>
        <translation>etwa 1 Minute</translation>
    </message>
    <message>
        <source>about %1 minutes</source>
        <translation>etwa %1 Minuten</translation>
    </message>
    <message>
        <source>about 1 hour</source>
        <translation>etwa 1 Stunde</translation>
    </message>
    <message>
        <source>about %1 hours</source>
        <translation>etwa %1 Stunden</translation>
    </message>
    <message>
        <source>Unlock the vault</source>
        <translation>Tresor entsperren</translation>
    </message>
    <message>
        <source>This vault&apos;s key asks for %L1 key derivation iterations. Unlocking it is expected to take %2. Unlock it?</source>
        <translation>Der Schlüssel dieses Tresors verlangt %L1 Iterationen der Schlüsselableitung. Das Entsperren dauert voraussichtlich %2. Jetzt entsperren?</translation>
    </message>
    <message>
        <source>&amp;Unlock</source>
        <translation>&amp;Entsperren</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>No vault is open. Choose one of the vaults found, or open a vault folder from anywhere with Open Other Vault… (Ctrl+O).</source>
        <translation>Kein Tresor ist geöffnet. Wählen Sie einen der gefundenen Tresore aus oder öffnen Sie einen Tresorordner von beliebiger Stelle mit „Anderen Tresor öffnen…“ (Strg+O).</translation>
    </message>
    <message>
        <source>Vault folder</source>
        <translation>Tresorordner</translation>
    </message>
    <message>
        <source>Where the vault lies</source>
        <translation>Wo der Tresor liegt</translation>
    </message>
    <message>
        <source>Caps Lock is on.</source>
        <translation>Die Feststelltaste ist aktiviert.</translation>
    </message>
    <message>
        <source>Caps Lock is on</source>
        <translation>Feststelltaste aktiviert</translation>
    </message>
    <message>
        <source>Letters typed into the password come out as capitals</source>
        <translation>Im Passwort getippte Buchstaben werden groß geschrieben</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t ask again for this vault</source>
        <translation>Für diesen Tresor &amp;nicht mehr fragen</translation>
    </message>
</context>
<context>
    <name>BrowsingScene</name>
    <message>
        <source>Vault browser</source>
        <translation>Tresoransicht</translation>
    </message>
    <message>
        <source>The vault&apos;s items on the left, the selected item on the right; drag the divider to resize</source>
        <translation>Links die Einträge des Tresors, rechts der ausgewählte Eintrag; ziehen Sie die Trennlinie, um die Breite zu ändern</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>The vault&apos;s items grouped by type</source>
        <translation>Die Einträge des Tresors, nach Typ gruppiert</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>The contents of the selected item</source>
        <translation>Der Inhalt des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Lock the vault (Ctrl+L)</source>
        <translation>Den Tresor sperren (Strg+L)</translation>
    </message>
    <message>
        <source>Lock vault</source>
        <translation>Tresor sperren</translation>
    </message>
    <message>
        <source>Forgets the vault key, empties the clipboard of copies and asks for the master password again (Ctrl+L)</source>
        <translation>Verwirft den Tresorschlüssel, entfernt die Kopien aus der Zwischenablage und fragt erneut nach dem Master-Passwort (Strg+L)</translation>
    </message>
</context>
<context>
    <name>CopiedHud</name>
    <message>
        <source>Copied to clipboard</source>
        <translation>In die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Cleared in 1 second</source>
        <translation>Wird in 1 Sekunde gelöscht</translation>
    </message>
    <message>
        <source>Cleared in %1 seconds</source>
        <translation>Wird in %1 Sekunden gelöscht</translation>
    </message>
</context>
<context>
    <name>DetailScene</name>
    <message>
        <source>Item details</source>
        <translation>Eintragsdetails</translation>
    </message>
    <message>
        <source>The title and contents of the selected item</source>
        <translation>Titel und Inhalt des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Item title</source>
        <translation>Eintragstitel</translation>
    </message>
    <message>
        <source>The title of the selected item</source>
        <translation>Der Titel des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>The username, password and website of the selected login</source>
        <translation>Benutzername, Passwort und Website des ausgewählten Logins</translation>
    </message>
    <message>
        <source>Item contents</source>
        <translation>Eintragsinhalt</translation>
    </message>
    <message>
        <source>The decrypted contents of the selected item</source>
        <translation>Der entschlüsselte Inhalt des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Show as &amp;Text</source>
        <translation>Als &amp;Text anzeigen</translation>
    </message>
    <message>
        <source>Show the item&apos;s whole contents as text, secrets in clear (Ctrl+T)</source>
        <translation>Den gesamten Inhalt des Eintrags als Text anzeigen, Geheimnisse im Klartext (Strg+T)</translation>
    </message>
    <message>
        <source>Show as text</source>
        <translation>Als Text anzeigen</translation>
    </message>
    <message>
        <source>Switches between the item&apos;s fields and its whole contents as text, secrets in clear (Ctrl+T)</source>
        <translation>Wechselt zwischen den Feldern des Eintrags und seinem gesamten Inhalt als Text, Geheimnisse im Klartext (Strg+T)</translation>
    </message>
    <message>
        <source>In Trash</source>
        <translation>Im Papierkorb</translation>
    </message>
    <message>
        <source>The selected item is in the trash</source>
        <translation>Der ausgewählte Eintrag liegt im Papierkorb</translation>
    </message>
    <message>
        <source>Shown until an item is selected in the list</source>
        <translation>Wird angezeigt, bis in der Liste ein Eintrag ausgewählt ist</translation>
    </message>
    <message>
        <source>Select an item to see it</source>
        <translation>Wählen Sie einen Eintrag aus, um ihn anzuzeigen</translation>
    </message>
    <message>
        <source>No item selected</source>
        <translation>Kein Eintrag ausgewählt</translation>
    </message>
    <message>
        <source>Item fields</source>
        <translation>Eintragsfelder</translation>
    </message>
    <message>
        <source>The fields and notes of the selected item</source>
        <translation>Die Felder und Notizen des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>The files attached to the selected item</source>
        <translation>Die an den ausgewählten Eintrag angehängten Dateien</translation>
    </message>
    <message>
        <source>Attached files</source>
        <translation>Angehängte Dateien</translation>
    </message>
    <message>
        <source>The item&apos;s attached files by name and size</source>
        <translation>Die angehängten Dateien des Eintrags mit Name und Größe</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&amp;Save Attachment…</source>
        <translation>Anhang &amp;sichern …</translation>
    </message>
    <message>
        <source>Decrypt the selected attachment into a file you choose, outside the vault folder</source>
        <translation>Den ausgewählten Anhang in eine Datei Ihrer Wahl außerhalb des Tresorordners entschlüsseln</translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation>Anhang sichern</translation>
    </message>
    <message>
        <source>Decrypts the selected attachment and saves it into a file readable by you alone</source>
        <translation>Entschlüsselt den ausgewählten Anhang und sichert ihn in eine Datei, die nur Sie lesen können</translation>
    </message>
</context>
<context>
    <name>ErrorLine</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The message beside it is an error</source>
        <translation>Die Meldung daneben ist ein Fehler</translation>
    </message>
</context>
<context>
    <name>FieldKind</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Text field</source>
        <translation>Textfeld</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Zahl</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Check box</source>
        <translation>Kontrollkästchen</translation>
    </message>
    <message>
        <source>Choice</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
</context>
<context>
    <name>FieldsScene</name>
    <message>
        <source>Item fields</source>
        <translation>Eintragsfelder</translation>
    </message>
    <message>
        <source>The fields and notes of the selected item</source>
        <translation>Die Felder und Notizen des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Why this item cannot be shown</source>
        <translation>Warum dieser Eintrag nicht angezeigt werden kann</translation>
    </message>
    <message>
        <source>Item contents</source>
        <translation>Eintragsinhalt</translation>
    </message>
    <message>
        <source>The whole decrypted contents of the item as text</source>
        <translation>Der gesamte entschlüsselte Inhalt des Eintrags als Text</translation>
    </message>
</context>
<context>
    <name>HealthReportScene</name>
    <message>
        <source>Health Report</source>
        <translation>Sicherheitsbericht</translation>
    </message>
    <message>
        <source>Items checked</source>
        <translation>Geprüfte Einträge</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Health of each password</source>
        <translation>Zustand jedes Passworts</translation>
    </message>
    <message>
        <source>The report shows no password. A list of breached passwords is searched on this computer; nothing is sent anywhere.</source>
        <translation>Der Bericht zeigt kein Passwort. Eine Liste kompromittierter Passwörter wird auf diesem Computer durchsucht; nichts wird irgendwohin gesendet.</translation>
    </message>
    <message>
        <source>Check &amp;Breached Passwords…</source>
        <translation>&amp;Kompromittierte Passwörter prüfen…</translation>
    </message>
    <message>
        <source>Look every password up in a downloaded list of breached passwords&apos; SHA-1 hashes</source>
        <translation>Jedes Passwort in einer heruntergeladenen Liste der SHA-1-Hashes kompromittierter Passwörter nachschlagen</translation>
    </message>
</context>
<context>
    <name>HealthReportViewController</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Time to Crack</source>
        <translation>Zeit zum Knacken</translation>
    </message>
    <message>
        <source>Reused</source>
        <translation>Mehrfach verwendet</translation>
    </message>
    <message>
        <source>Last Changed</source>
        <translation>Zuletzt geändert</translation>
    </message>
    <message>
        <source>Plain HTTP Website</source>
        <translation>Website über einfaches HTTP</translation>
    </message>
    <message>
        <source>One-Time Code</source>
        <translation>Einmalcode</translation>
    </message>
    <message>
        <source>Breached</source>
        <translation>Kompromittiert</translation>
    </message>
    <message>
        <source>Checking the passwords of %1 items…</source>
        <translation>Die Passwörter von %1 Einträgen werden geprüft…</translation>
    </message>
    <message>
        <source>The check was cancelled; nothing is reported.</source>
        <translation>Die Prüfung wurde abgebrochen; es wird nichts berichtet.</translation>
    </message>
    <message>
        <source>Choose a List of Breached Passwords</source>
        <translation>Liste kompromittierter Passwörter wählen</translation>
    </message>
    <message>
        <source>SHA-1 hash lists (*.txt);;All files (*)</source>
        <translation>SHA-1-Hash-Listen (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>less than a second</source>
        <translation>weniger als eine Sekunde</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 Stunden</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
    <message>
        <source>1 month</source>
        <translation>1 Monat</translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation>%1 Monate</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 Jahr</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 Jahre</translation>
    </message>
    <message>
        <source>centuries</source>
        <translation>Jahrhunderte</translation>
    </message>
    <message>
        <source>That file is no list of SHA-1 hashes (one HASH:COUNT a line).</source>
        <translation>Diese Datei ist keine Liste von SHA-1-Hashes (eine Zeile HASH:ANZAHL je Eintrag).</translation>
    </message>
    <message>
        <source>That file cannot be read.</source>
        <translation>Diese Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Items checked: %1.</source>
        <translation>Geprüfte Einträge: %1.</translation>
    </message>
    <message>
        <source>Weak: %1. Reused: %2 (in %3 groups). Unchanged for over three years: %4. On plain HTTP websites: %5.</source>
        <translation>Schwach: %1. Mehrfach verwendet: %2 (in %3 Gruppen). Seit über drei Jahren unverändert: %4. Auf Websites über einfaches HTTP: %5.</translation>
    </message>
    <message>
        <source>With a one-time code: %1. Logins without one: %2.</source>
        <translation>Mit Einmalcode: %1. Anmeldungen ohne: %2.</translation>
    </message>
    <message>
        <source>Found in the breach list: %1.</source>
        <translation>In der Liste kompromittierter Passwörter gefunden: %1.</translation>
    </message>
    <message>
        <source>Items that could not be read and are left out: %1.</source>
        <translation>Nicht lesbare und daher ausgelassene Einträge: %1.</translation>
    </message>
    <message>
        <source>%1 of 4, weak</source>
        <translation>%1 von 4, schwach</translation>
    </message>
    <message>
        <source>%1 of 4</source>
        <translation>%1 von 4</translation>
    </message>
    <message>
        <source>no password</source>
        <translation>kein Passwort</translation>
    </message>
    <message>
        <source>%1 items (group %2)</source>
        <translation>%1 Einträge (Gruppe %2)</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1, over three years ago</source>
        <translation>%1, vor über drei Jahren</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>seen %1 times</source>
        <translation>%1-mal gesehen</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
</context>
<context>
    <name>ItemExtraRows</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Password History</source>
        <translation>Frühere Passwörter</translation>
    </message>
    <message>
        <source>Unknown date</source>
        <translation>Datum unbekannt</translation>
    </message>
</context>
<context>
    <name>ItemFieldRows</name>
    <message>
        <source>Concealed; use Reveal to show it</source>
        <translation>Verdeckt; „Anzeigen“ zeigt den Wert im Klartext</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>„%1“ kopieren</translation>
    </message>
    <message>
        <source>Copy %1 to the clipboard</source>
        <translation>„%1“ in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Reveal</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Reveal %1</source>
        <translation>„%1“ anzeigen</translation>
    </message>
    <message>
        <source>Show %1 in clear text</source>
        <translation>„%1“ im Klartext anzeigen</translation>
    </message>
</context>
<context>
    <name>ItemFieldsViewController</name>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Items in this folder</source>
        <translation>Einträge in diesem Ordner</translation>
    </message>
    <message>
        <source>No item is filed in this folder.</source>
        <translation>In diesem Ordner liegt kein Eintrag.</translation>
    </message>
</context>
<context>
    <name>ItemType</name>
    <message>
        <source>Logins</source>
        <translation>Logins</translation>
    </message>
    <message>
        <source>Secure Notes</source>
        <translation>Sichere Notizen</translation>
    </message>
    <message>
        <source>Credit Cards</source>
        <translation>Kreditkarten</translation>
    </message>
    <message>
        <source>Identities</source>
        <translation>Identitäten</translation>
    </message>
    <message>
        <source>Passwords</source>
        <translation>Passwörter</translation>
    </message>
    <message>
        <source>Software Licenses</source>
        <translation>Softwarelizenzen</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Smart Folders</source>
        <translation>Intelligente Ordner</translation>
    </message>
    <message>
        <source>Bank Accounts</source>
        <translation>Bankkonten</translation>
    </message>
    <message>
        <source>Driver&apos;s Licenses</source>
        <translation>Führerscheine</translation>
    </message>
    <message>
        <source>Passports</source>
        <translation>Reisepässe</translation>
    </message>
    <message>
        <source>Social Security Numbers</source>
        <translation>Sozialversicherungsnummern</translation>
    </message>
    <message>
        <source>Hunting Licenses</source>
        <translation>Jagdscheine</translation>
    </message>
    <message>
        <source>Reward Programs</source>
        <translation>Prämienprogramme</translation>
    </message>
    <message>
        <source>Memberships</source>
        <translation>Mitgliedschaften</translation>
    </message>
    <message>
        <source>Wireless Routers</source>
        <translation>WLAN-Router</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Databases</source>
        <translation>Datenbanken</translation>
    </message>
    <message>
        <source>Email Accounts</source>
        <translation>E-Mail-Konten</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Secure Note</source>
        <translation>Sichere Notiz</translation>
    </message>
    <message>
        <source>Credit Card</source>
        <translation>Kreditkarte</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identität</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Software License</source>
        <translation>Softwarelizenz</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Smart Folder</source>
        <translation>Intelligenter Ordner</translation>
    </message>
    <message>
        <source>Bank Account</source>
        <translation>Bankkonto</translation>
    </message>
    <message>
        <source>Driver&apos;s License</source>
        <translation>Führerschein</translation>
    </message>
    <message>
        <source>Passport</source>
        <translation>Reisepass</translation>
    </message>
    <message>
        <source>Social Security Number</source>
        <translation>Sozialversicherungsnummer</translation>
    </message>
    <message>
        <source>Hunting License</source>
        <translation>Jagdschein</translation>
    </message>
    <message>
        <source>Reward Program</source>
        <translation>Prämienprogramm</translation>
    </message>
    <message>
        <source>Membership</source>
        <translation>Mitgliedschaft</translation>
    </message>
    <message>
        <source>Wireless Router</source>
        <translation>WLAN-Router</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Email Account</source>
        <translation>E-Mail-Konto</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
</context>
<context>
    <name>KeyboardShortcutsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Every shortcut of the main window and what it does</source>
        <translation>Jedes Tastenkürzel des Hauptfensters und was es bewirkt</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Alt with the underlined letter of a button or a label presses the button or moves to the field. The keys of the lists and fields (arrows, Return, Escape) are described in the manual page: man vorrel</source>
        <translation>Alt mit dem unterstrichenen Buchstaben einer Schaltfläche oder einer Beschriftung betätigt die Schaltfläche oder springt in das Feld. Die Tasten der Listen und Felder (Pfeiltasten, Eingabetaste, Escape) beschreibt die Handbuchseite: man vorrel</translation>
    </message>
    <message>
        <source>Open the %1 menu</source>
        <translation>Menü „%1“ öffnen</translation>
    </message>
</context>
<context>
    <name>MainMenuBar</name>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Bea&amp;rbeiten</translation>
    </message>
    <message>
        <source>Copy &amp;Username</source>
        <translation>&amp;Benutzernamen kopieren</translation>
    </message>
    <message>
        <source>Copy Pass&amp;word</source>
        <translation>&amp;Passwort kopieren</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Show as &amp;Text</source>
        <translation>Als &amp;Text anzeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;About Vorrel</source>
        <translation>Ü&amp;ber Vorrel</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Open the Menu Bar</source>
        <translation>Menüleiste öffnen</translation>
    </message>
    <message>
        <source>V&amp;ault</source>
        <translation>&amp;Tresor</translation>
    </message>
    <message>
        <source>&amp;Health Report…</source>
        <translation>&amp;Sicherheitsbericht…</translation>
    </message>
    <message>
        <source>Which passwords are weak, reused, old or breached, and which logins lack a one-time code</source>
        <translation>Welche Passwörter schwach, mehrfach verwendet, alt oder kompromittiert sind und welchen Anmeldungen ein Einmalcode fehlt</translation>
    </message>
</context>
<context>
    <name>MainViewController</name>
    <message>
        <source>&amp;Lock</source>
        <translation>&amp;Sperren</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
</context>
<context>
    <name>MenuChoice</name>
    <message>
        <source>Female</source>
        <translation>weiblich</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>männlich</translation>
    </message>
</context>
<context>
    <name>OneTimeCodeView</name>
    <message>
        <source>One-time code</source>
        <translation>Einmalcode</translation>
    </message>
    <message>
        <source>Seconds until the next code</source>
        <translation>Sekunden bis zum nächsten Code</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the one-time code</source>
        <translation>Den Einmalcode kopieren</translation>
    </message>
    <message>
        <source>Copy the one-time code to the clipboard until it expires</source>
        <translation>Den Einmalcode bis zu seinem Ablauf in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Show QR Code</source>
        <translation>QR-Code anzeigen</translation>
    </message>
    <message>
        <source>Show the one-time password&apos;s setup code to scan with a phone</source>
        <translation>Den Einrichtungscode des Einmalpassworts zum Scannen mit einem Telefon anzeigen</translation>
    </message>
    <message>
        <source>This field holds no one-time password that this program can read.</source>
        <translation>Dieses Feld enthält kein Einmalpasswort, das dieses Programm lesen kann.</translation>
    </message>
    <message>
        <source>This one-time password counts uses instead of time; only time-based codes are shown.</source>
        <translation>Dieses Einmalpasswort zählt Verwendungen statt der Zeit; nur zeitbasierte Codes werden angezeigt.</translation>
    </message>
    <message>
        <source>The one-time password&apos;s address is malformed, so no code is shown.</source>
        <translation>Die Adresse des Einmalpassworts ist fehlerhaft, daher wird kein Code angezeigt.</translation>
    </message>
    <message>
        <source>The one-time password&apos;s address has no secret, so no code is shown.</source>
        <translation>Die Adresse des Einmalpassworts enthält kein Geheimnis, daher wird kein Code angezeigt.</translation>
    </message>
    <message>
        <source>The one-time password&apos;s secret is not valid Base32, so no code is shown.</source>
        <translation>Das Geheimnis des Einmalpassworts ist kein gültiges Base32, daher wird kein Code angezeigt.</translation>
    </message>
    <message>
        <source>The one-time password uses an algorithm other than SHA-1, SHA-256 or SHA-512, so no code is shown.</source>
        <translation>Das Einmalpasswort verwendet einen anderen Algorithmus als SHA-1, SHA-256 oder SHA-512, daher wird kein Code angezeigt.</translation>
    </message>
    <message>
        <source>The one-time password asks for a number of digits other than 6, 7 or 8, so no code is shown.</source>
        <translation>Das Einmalpasswort verlangt eine andere Stellenzahl als 6, 7 oder 8, daher wird kein Code angezeigt.</translation>
    </message>
    <message>
        <source>The one-time password&apos;s period is not a number of seconds from 1 to a day, so no code is shown.</source>
        <translation>Die Periode des Einmalpassworts ist keine Sekundenzahl von 1 bis zu einem Tag, daher wird kein Code angezeigt.</translation>
    </message>
    <message>
        <source>No code can be made from this one-time password.</source>
        <translation>Aus diesem Einmalpasswort kann kein Code erzeugt werden.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>issuer (account)</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds left</comment>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>OneTimeQrWindow</name>
    <message>
        <source>One-Time Password QR Code</source>
        <translation>QR-Code des Einmalpassworts</translation>
    </message>
    <message>
        <source>Scan this code with an authenticator app to move the one-time password there. Anyone who sees it can make your codes.</source>
        <translation>Scannen Sie diesen Code mit einer Authenticator-App, um das Einmalpasswort dorthin zu übertragen. Wer ihn sieht, kann Ihre Codes erzeugen.</translation>
    </message>
    <message>
        <source>The one-time password is too long for a QR code.</source>
        <translation>Das Einmalpasswort ist zu lang für einen QR-Code.</translation>
    </message>
    <message>
        <source>QR code of the one-time password</source>
        <translation>QR-Code des Einmalpassworts</translation>
    </message>
</context>
<context>
    <name>OutlineScene</name>
    <message>
        <source>Items by type</source>
        <translation>Einträge nach Typ</translation>
    </message>
    <message>
        <source>The vault&apos;s items grouped by type and sorted by title. Up and Down move between rows, Left and Right collapse and expand a type.</source>
        <translation>Die Einträge des Tresors, nach Typ gruppiert und nach Titel sortiert. Die Pfeiltasten nach oben und unten wechseln die Zeile, nach links und rechts klappen sie einen Typ zu und auf.</translation>
    </message>
    <message>
        <source>Search titles and websites</source>
        <translation>Titel und Websites durchsuchen</translation>
    </message>
    <message>
        <source>Show only the items whose title or website contains this text (Ctrl+F; Down goes to the results, Escape clears)</source>
        <translation>Nur die Einträge zeigen, deren Titel oder Website diesen Text enthält (Strg+F; Pfeil nach unten führt zu den Ergebnissen, Esc leert die Suche)</translation>
    </message>
    <message>
        <source>Search items</source>
        <translation>Einträge durchsuchen</translation>
    </message>
    <message>
        <source>Shows only the items whose title or website contains the text, ignoring case. Down moves into the results, Escape clears the search.</source>
        <translation>Zeigt nur die Einträge, deren Titel oder Website den Text enthält, ohne Unterschied zwischen Groß- und Kleinschreibung. Pfeil nach unten führt zu den Ergebnissen, Esc leert die Suche.</translation>
    </message>
    <message>
        <source>No item title or website contains the search text</source>
        <translation>Weder Titel noch Website eines Eintrags enthalten den Suchtext</translation>
    </message>
    <message>
        <source>No items match</source>
        <translation>Keine passenden Einträge</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
</context>
<context>
    <name>PasswordHintOffer</name>
    <message>
        <source>Hint: %1</source>
        <translation>Hinweis: %1</translation>
    </message>
</context>
<context>
    <name>PasswordRevealToggle</name>
    <message>
        <source>Hide Password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Show Password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Mask the password again (%1)</source>
        <translation>Das Passwort wieder verdecken (%1)</translation>
    </message>
    <message>
        <source>Show the password as typed (%1)</source>
        <translation>Das Passwort wie getippt anzeigen (%1)</translation>
    </message>
</context>
<context>
    <name>PopoverScene</name>
    <message>
        <source>Revealed password</source>
        <translation>Angezeigtes Passwort</translation>
    </message>
    <message>
        <source>The password in clear text; press Escape to close</source>
        <translation>Das Passwort im Klartext; Esc schließt die Anzeige</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>The password in clear text</source>
        <translation>Das Passwort im Klartext</translation>
    </message>
</context>
<context>
    <name>PreferencesScene</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Clear copies from the clipboard after:</source>
        <translation>Kopien aus der &amp;Zwischenablage löschen nach:</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Clipboard clearing delay</source>
        <translation>Wartezeit bis zum Löschen der Zwischenablage</translation>
    </message>
    <message>
        <source>Seconds until a copied username or password is cleared from the clipboard; 0 for never</source>
        <translation>Sekunden, bis ein kopierter Benutzername oder ein kopiertes Passwort aus der Zwischenablage gelöscht wird; 0 für nie</translation>
    </message>
    <message>
        <source>&amp;Lock after no input for:</source>
        <translation>Sperren nach &amp;Untätigkeit von:</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Auto-lock delay</source>
        <translation>Wartezeit bis zum automatischen Sperren</translation>
    </message>
    <message>
        <source>Minutes without input until the vault locks; 0 for never</source>
        <translation>Minuten ohne Eingabe, bis der Tresor gesperrt wird; 0 für nie</translation>
    </message>
    <message>
        <source>Lock &amp;when the screen locks</source>
        <translation>&amp;Sperren, wenn der Bildschirm gesperrt wird</translation>
    </message>
    <message>
        <source>Lock when the screen locks</source>
        <translation>Sperren, wenn der Bildschirm gesperrt wird</translation>
    </message>
    <message>
        <source>Locks the vault when the desktop locks its screen</source>
        <translation>Sperrt den Tresor, wenn die Arbeitsumgebung den Bildschirm sperrt</translation>
    </message>
</context>
<context>
    <name>QuitShortcut</name>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>RootScene</name>
    <message>
        <source>Vorrel</source>
        <translation>Vorrel</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Asks for the vault&apos;s master password</source>
        <translation>Fragt nach dem Master-Passwort des Tresors</translation>
    </message>
    <message>
        <source>Vault</source>
        <translation>Tresor</translation>
    </message>
    <message>
        <source>The items of the unlocked vault and the selected item</source>
        <translation>Die Einträge des entsperrten Tresors und der ausgewählte Eintrag</translation>
    </message>
    <message>
        <source>&amp;Open Other Vault…</source>
        <translation>Anderen Tresor ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open a vault folder from anywhere on this computer (Ctrl+O)</source>
        <translation>Einen Tresorordner von einem beliebigen Ort auf diesem Computer öffnen (Strg+O)</translation>
    </message>
</context>
<context>
    <name>SecretTextView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
</context>
<context>
    <name>SelectionScene</name>
    <message>
        <source>Choose a Vault</source>
        <translation>Tresor auswählen</translation>
    </message>
    <message>
        <source>Select a vault with the arrow keys; Return uses it</source>
        <translation>Wählen Sie einen Tresor mit den Pfeiltasten aus; die Eingabetaste öffnet ihn</translation>
    </message>
    <message>
        <source>Vaults found</source>
        <translation>Gefundene Tresore</translation>
    </message>
    <message>
        <source>Use the selected vault (Return)</source>
        <translation>Den ausgewählten Tresor öffnen (Eingabetaste)</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Uses the selected vault and closes this window</source>
        <translation>Öffnet den ausgewählten Tresor und schließt dieses Fenster</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>&amp;Auswählen</translation>
    </message>
    <message>
        <source>&amp;Vaults found in your Dropbox folders:</source>
        <translation>In Ihren Dropbox-Ordnern gefundene &amp;Tresore:</translation>
    </message>
    <message>
        <source>The vault folders found in your Dropbox folders, each with its name above its path. Select one with the arrow keys and press Return to use it.</source>
        <translation>Die in Ihren Dropbox-Ordnern gefundenen Tresorordner, jeder mit seinem Namen über seinem Pfad. Wählen Sie einen mit den Pfeiltasten aus und drücken Sie die Eingabetaste, um ihn zu öffnen.</translation>
    </message>
    <message>
        <source>Where Vorrel looked for a vault, and how to open one from another folder</source>
        <translation>Wo Vorrel nach einem Tresor gesucht hat und wie Sie einen aus einem anderen Ordner öffnen</translation>
    </message>
    <message>
        <source>No vault found</source>
        <translation>Kein Tresor gefunden</translation>
    </message>
    <message>
        <source>Choose a vault folder (….agilekeychain) anywhere on this computer (Ctrl+O)</source>
        <translation>Einen Tresorordner (….agilekeychain) an einem beliebigen Ort auf diesem Computer wählen (Strg+O)</translation>
    </message>
    <message>
        <source>Open Other Vault</source>
        <translation>Anderen Tresor öffnen</translation>
    </message>
    <message>
        <source>Opens a folder chooser to use a vault folder from anywhere on this computer</source>
        <translation>Öffnet eine Ordnerauswahl, um einen Tresorordner von einem beliebigen Ort auf diesem Computer zu verwenden</translation>
    </message>
    <message>
        <source>&amp;Open Other Vault…</source>
        <translation>Anderen Tresor ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
</context>
<context>
    <name>UnlockFailureText</name>
    <message>
        <source>Wrong password.</source>
        <translation>Falsches Passwort.</translation>
    </message>
    <message>
        <source>The vault&apos;s key file, %1, is missing or cannot be read.</source>
        <translation>Die Schlüsseldatei des Tresors, %1, fehlt oder kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The vault&apos;s key file, %1, is damaged or holds no usable key.</source>
        <translation>Die Schlüsseldatei des Tresors, %1, ist beschädigt oder enthält keinen verwendbaren Schlüssel.</translation>
    </message>
    <message>
        <source>The vault could not be unlocked.</source>
        <translation>Der Tresor konnte nicht entsperrt werden.</translation>
    </message>
    <message>
        <source>The vault&apos;s key file, %1, is a symbolic link; Vorrel does not follow links inside a vault.</source>
        <translation>Die Schlüsseldatei des Tresors, %1, ist ein symbolischer Link; Vorrel folgt keinen Links innerhalb eines Tresors.</translation>
    </message>
</context>
<context>
    <name>UnlockScene</name>
    <message>
        <source>Unlock the vault</source>
        <translation>Tresor entsperren</translation>
    </message>
    <message>
        <source>Type the vault&apos;s master password. Vorrel only reads the vault; it never changes it.</source>
        <translation>Geben Sie das Master-Passwort des Tresors ein. Vorrel liest den Tresor nur und verändert ihn nie.</translation>
    </message>
    <message>
        <source>&amp;Master password:</source>
        <translation>&amp;Master-Passwort:</translation>
    </message>
    <message>
        <source>The vault&apos;s master password (Return unlocks)</source>
        <translation>Das Master-Passwort des Tresors (die Eingabetaste entsperrt)</translation>
    </message>
    <message>
        <source>Master password</source>
        <translation>Master-Passwort</translation>
    </message>
    <message>
        <source>The vault&apos;s master password, masked. Press Return to unlock the vault.</source>
        <translation>Das Master-Passwort des Tresors, verdeckt. Drücken Sie die Eingabetaste, um den Tresor zu entsperren.</translation>
    </message>
    <message>
        <source>Unlock the vault with the master password (Return)</source>
        <translation>Den Tresor mit dem Master-Passwort entsperren (Eingabetaste)</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Unlocks the vault with the master password typed in the field</source>
        <translation>Entsperrt den Tresor mit dem im Feld eingegebenen Master-Passwort</translation>
    </message>
    <message>
        <source>&amp;Unlock</source>
        <translation>&amp;Entsperren</translation>
    </message>
    <message>
        <source>The vault the password unlocks</source>
        <translation>Der Tresor, den das Passwort entsperrt</translation>
    </message>
    <message>
        <source>Vault</source>
        <translation>Tresor</translation>
    </message>
    <message>
        <source>Why the vault did not unlock</source>
        <translation>Warum der Tresor nicht entsperrt wurde</translation>
    </message>
    <message>
        <source>Unlock failed</source>
        <translation>Entsperren fehlgeschlagen</translation>
    </message>
    <message>
        <source>No vault was chosen: list the vaults found again, or open one from any folder</source>
        <translation>Kein Tresor gewählt: Lassen Sie die gefundenen Tresore erneut anzeigen oder öffnen Sie einen aus einem beliebigen Ordner</translation>
    </message>
    <message>
        <source>Choose a Vault</source>
        <translation>Tresor auswählen</translation>
    </message>
    <message>
        <source>Shows the vaults found again, to choose the one to unlock</source>
        <translation>Zeigt die gefundenen Tresore erneut an, um den zu entsperrenden auszuwählen</translation>
    </message>
    <message>
        <source>&amp;Choose a Vault…</source>
        <translation>&amp;Tresor auswählen…</translation>
    </message>
    <message>
        <source>Unlocking…</source>
        <translation>Wird entsperrt…</translation>
    </message>
    <message>
        <source>Unlock progress</source>
        <translation>Fortschritt des Entsperrens</translation>
    </message>
    <message>
        <source>How far the key derivation of the unlock is</source>
        <translation>Wie weit die Schlüsselableitung beim Entsperren fortgeschritten ist</translation>
    </message>
    <message>
        <source>Stop unlocking (Escape)</source>
        <translation>Entsperren abbrechen (Esc)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stops the unlock that is running; the password stays in the field</source>
        <translation>Bricht das laufende Entsperren ab; das Passwort bleibt im Feld</translation>
    </message>
    <message>
        <source>Show the reminder of the master password kept in the vault</source>
        <translation>Die im Tresor hinterlegte Erinnerung an das Master-Passwort anzeigen</translation>
    </message>
    <message>
        <source>Show Hint</source>
        <translation>Hinweis anzeigen</translation>
    </message>
    <message>
        <source>Shows the password hint the vault&apos;s owner left in the vault</source>
        <translation>Zeigt den Passworthinweis, den der Besitzer im Tresor hinterlassen hat</translation>
    </message>
    <message>
        <source>&amp;Show Hint</source>
        <translation>Hinweis an&amp;zeigen</translation>
    </message>
    <message>
        <source>Password hint</source>
        <translation>Passworthinweis</translation>
    </message>
    <message>
        <source>The password hint kept in the vault</source>
        <translation>Der im Tresor hinterlegte Passworthinweis</translation>
    </message>
</context>
<context>
    <name>UnsupportedScene</name>
    <message>
        <source>Item contents</source>
        <translation>Eintragsinhalt</translation>
    </message>
    <message>
        <source>The decrypted contents of the selected item</source>
        <translation>Der entschlüsselte Inhalt des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Why this item cannot be shown</source>
        <translation>Warum dieser Eintrag nicht angezeigt werden kann</translation>
    </message>
    <message>
        <source>The whole decrypted contents of the item as text</source>
        <translation>Der gesamte entschlüsselte Inhalt des Eintrags als Text</translation>
    </message>
</context>
<context>
    <name>VaultFolderChooser</name>
    <message>
        <source>Open Other Vault</source>
        <translation>Anderen Tresor öffnen</translation>
    </message>
    <message>
        <source>“%1” is not a usable vault: it has no %2.</source>
        <translation>„%1“ ist kein verwendbarer Tresor: Ihm fehlt %2.</translation>
    </message>
    <message>
        <source>“%1” is not a vault: a vault folder&apos;s name ends in .agilekeychain or .opvault.</source>
        <translation>„%1“ ist kein Tresor: Der Name eines Tresorordners endet auf .agilekeychain oder .opvault.</translation>
    </message>
</context>
<context>
    <name>VaultItemDetailSubViewController</name>
    <message>
        <source>This item&apos;s file is missing or cannot be read.</source>
        <translation>Die Datei dieses Eintrags fehlt oder kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The vault is locked.</source>
        <translation>Der Tresor ist gesperrt.</translation>
    </message>
    <message>
        <source>This item&apos;s file is damaged.</source>
        <translation>Die Datei dieses Eintrags ist beschädigt.</translation>
    </message>
    <message>
        <source>This item&apos;s file is a symbolic link; Vorrel does not follow links inside a vault.</source>
        <translation>Die Datei dieses Eintrags ist ein symbolischer Link; Vorrel folgt keinen Links innerhalb eines Tresors.</translation>
    </message>
</context>
<context>
    <name>VaultName</name>
    <message>
        <source>Dropbox (business)</source>
        <translation>Dropbox (geschäftlich)</translation>
    </message>
</context>
<context>
    <name>VaultOutlineViewController</name>
    <message>
        <source>In Trash</source>
        <translation>Im Papierkorb</translation>
    </message>
</context>
<context>
    <name>VaultSelectionViewController</name>
    <message>
        <source>Use “Open Other Vault…” to open a vault folder from anywhere else.</source>
        <translation>Mit „Anderen Tresor öffnen…“ öffnen Sie einen Tresorordner von jedem anderen Ort.</translation>
    </message>
    <message>
        <source>No vault found. Vorrel looked for %1 and for NAME.opvault folders in:</source>
        <translation>Kein Tresor gefunden. Vorrel hat nach %1 und nach NAME.opvault-Ordnern gesucht in:</translation>
    </message>
    <message>
        <source>and for NAME.opvault folders in:</source>
        <translation>und nach NAME.opvault-Ordnern in:</translation>
    </message>
</context>
<context>
    <name>VaultViewController</name>
    <message>
        <source>Failed to open %1</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 is invalid</source>
        <translation>%1 ist ungültig</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>%1 is a symbolic link; Vorrel does not follow links inside a vault</source>
        <translation>%1 ist ein symbolischer Link; Vorrel folgt keinen Links innerhalb eines Tresors</translation>
    </message>
</context>
<context>
    <name>WebFormScene</name>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>The username, password and website of the selected login</source>
        <translation>Benutzername, Passwort und Website des ausgewählten Logins</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Why this item cannot be shown</source>
        <translation>Warum dieser Eintrag nicht angezeigt werden kann</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>The username of the login</source>
        <translation>Der Benutzername des Logins</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the username to the clipboard (Ctrl+B)</source>
        <translation>Den Benutzernamen in die Zwischenablage kopieren (Strg+B)</translation>
    </message>
    <message>
        <source>Copy username</source>
        <translation>Benutzernamen kopieren</translation>
    </message>
    <message>
        <source>Copies the username to the clipboard (Ctrl+B)</source>
        <translation>Kopiert den Benutzernamen in die Zwischenablage (Strg+B)</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>The password of the login, masked</source>
        <translation>Das Passwort des Logins, verdeckt</translation>
    </message>
    <message>
        <source>Copy the password to the clipboard (Ctrl+C)</source>
        <translation>Das Passwort in die Zwischenablage kopieren (Strg+C)</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>Passwort kopieren</translation>
    </message>
    <message>
        <source>Copies the password to the clipboard (Ctrl+C)</source>
        <translation>Kopiert das Passwort in die Zwischenablage (Strg+C)</translation>
    </message>
    <message>
        <source>Reveal</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Show the password in clear text</source>
        <translation>Das Passwort im Klartext anzeigen</translation>
    </message>
    <message>
        <source>Reveal password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Shows the password in clear text in a popup</source>
        <translation>Zeigt das Passwort im Klartext in einem Popup an</translation>
    </message>
    <message>
        <source>&amp;Website:</source>
        <translation>&amp;Website:</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>The website of the login; opens in your browser</source>
        <translation>Die Website des Logins; sie öffnet sich in Ihrem Browser</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy &amp;Username</source>
        <translation>&amp;Benutzernamen kopieren</translation>
    </message>
    <message>
        <source>Copy Pass&amp;word</source>
        <translation>&amp;Passwort kopieren</translation>
    </message>
    <message>
        <source>Copy the website to the clipboard</source>
        <translation>Website in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy website</source>
        <translation>Website kopieren</translation>
    </message>
    <message>
        <source>Copies the website&apos;s address to the clipboard</source>
        <translation>Kopiert die Adresse der Website in die Zwischenablage</translation>
    </message>
    <message>
        <source>The login</source>
        <translation>Das Login</translation>
    </message>
    <message>
        <source>The username, password and websites of the login, its fields and its notes</source>
        <translation>Benutzername, Passwort und Websites des Logins, seine Felder und seine Notizen</translation>
    </message>
</context>
<context>
    <name>webforms_WebFormViewController</name>
    <message>
        <source>no specified</source>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
</context>
</TS>
