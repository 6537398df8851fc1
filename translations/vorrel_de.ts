<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
</context>
<context>
    <name>SelectionScene</name>
    <message>
        <source>Choose a Vault</source>
        <translation>Tresor auswählen</translation>
    </message>
    <message>
        <source>&amp;Vaults found in your Dropbox folder:</source>
        <translation>In Ihrem Dropbox-Ordner gefundene &amp;Tresore:</translation>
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
        <source>The vault folders found in your Dropbox folder. Select one with the arrow keys and press Return to use it.</source>
        <translation>Die in Ihrem Dropbox-Ordner gefundenen Tresorordner. Wählen Sie einen mit den Pfeiltasten aus und drücken Sie die Eingabetaste, um ihn zu öffnen.</translation>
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
</context>
<context>
    <name>VaultViewController</name>
    <message>
        <source>Failed to open contents.js</source>
        <translation>contents.js konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>contents.js is invalid</source>
        <translation>contents.js ist ungültig</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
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
        <source>Copy Username</source>
        <translation>Benutzernamen kopieren</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>Passwort kopieren</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
</context>
<context>
    <name>webforms_WebFormViewController</name>
    <message>
        <source>Copied to clipboard</source>
        <translation>In die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>no specified</source>
        <translation>nicht angegeben</translation>
    </message>
</context>
</TS>
