#!/usr/bin/env python3
"""Writes the settings editor's language files (data/ConfigLanguages/<Language>) from the tables
below, and puts the kiosk's flag beside each.

Section 1 is the editor's window, its messages and the sample receipt's labels; section 2 the
message box. The German texts are the window's design texts. The files are Windows-1252 with
CR LF, as the editor reads them. Run it after editing a text:
    python3 data/tools/make-config-language-files.py
"""
import os
import shutil

# key: (English, Deutsch, Français, Español)
S1 = {
1: ("Quaylo configuration", "Quaylo-Konfiguration", "Configuration de Quaylo", "Configuración de Quaylo"),
12: ("Terminal settings", "Terminal-Einstellungen", "Réglages du terminal", "Ajustes del terminal"),
17: ("Cancel", "Abbrechen", "Annuler", "Cancelar"),
43: ("Help", "Hilfe", "Aide", "Ayuda"),
38: ("Settings", "Einstellungen", "Réglages", "Ajustes"),
39: ("General", "Allgemein", "Général", "General"),
40: ("Start options", "Startoptionen", "Démarrage", "Inicio"),
44: ("Display", "Darstellung", "Affichage", "Presentación"),
68: ("Language and currency", "Sprache und Währung", "Langue et devise", "Idioma y moneda"),
69: ("Receipt", "Beleg", "Reçu", "Recibo"),
70: ("Payment devices", "Zahlungsgeräte", "Moyens de paiement", "Medios de pago"),
59: ("Advanced", "Erweitert", "Avancé", "Avanzado"),
58: ("Advanced settings", "Erweiterte Einstellungen", "Réglages avancés", "Ajustes avanzados"),
71: ("Information", "Information", "Informations", "Información"),
8: ("Management server", "Verwaltungsserver", "Serveur de gestion", "Servidor de gestión"),
9: ("Server:", "Server:", "Serveur :", "Servidor:"),
27: ("Find the server on the network", "Server im Netzwerk suchen", "Trouver le serveur sur le réseau", "Buscar el servidor en la red"),
28: ("Use this server:", "Diesen Server verwenden:", "Utiliser ce serveur :", "Usar este servidor:"),
2: ("Administrator access", "Administratorzugang", "Accès administrateur", "Acceso de administrador"),
3: ("Hot key:", "Tastenkürzel:", "Raccourci :", "Atajo:"),
29: ("The hot key opens the kiosk's password prompt; with the password the administrator ends the kiosk program or shuts the computer down.",
    "Das Tastenkürzel öffnet am Kiosk die Passwortabfrage; mit dem Passwort beendet der Administrator das Kioskprogramm oder fährt den Computer herunter.",
    "Le raccourci ouvre la demande de mot de passe du kiosque ; avec le mot de passe, l'administrateur quitte le programme ou arrête l'ordinateur.",
    "El atajo abre la petición de contraseña del quiosco; con la contraseña el administrador cierra el programa o apaga el ordenador."),
4: ("Password:", "Passwort:", "Mot de passe :", "Contraseña:"),
5: ("Confirm password:", "Passwort bestätigen:", "Confirmer :", "Confirmar:"),
6: ("Change password", "Passwort ändern", "Changer le mot de passe", "Cambiar la contraseña"),
7: ("Keep password", "Passwort behalten", "Garder le mot de passe", "Mantener la contraseña"),
115: ("Authorization password", "Autorisierungspasswort", "Mot de passe d'autorisation", "Contraseña de autorización"),
114: ("The server asks for this password before it accepts this terminal.",
      "Der Server verlangt dieses Passwort, bevor er das Terminal annimmt.",
      "Le serveur demande ce mot de passe avant d'accepter ce terminal.",
      "El servidor pide esta contraseña antes de aceptar este terminal."),
30: ("Kiosk program", "Kioskprogramm", "Programme du kiosque", "Programa del quiosco"),
20: ("Start the kiosk program with the computer", "Kioskprogramm mit dem Computer starten", "Lancer le kiosque au démarrage de l'ordinateur", "Iniciar el quiosco con el ordenador"),
37: ("Automatic logon", "Automatische Anmeldung", "Ouverture de session automatique", "Inicio de sesión automático"),
21: ("Log on automatically", "Automatisch anmelden", "Ouvrir la session automatiquement", "Iniciar sesión automáticamente"),
22: ("with the kiosk account", "mit dem Kioskkonto", "avec le compte du kiosque", "con la cuenta del quiosco"),
23: ("with this account:", "mit diesem Konto:", "avec ce compte :", "con esta cuenta:"),
24: ("User:", "Benutzer:", "Utilisateur :", "Usuario:"),
25: ("Password:", "Passwort:", "Mot de passe :", "Contraseña:"),
26: ("Domain:", "Domäne:", "Domaine :", "Dominio:"),
45: ("Pictures and colours of the logon screen", "Bilder und Farben des Anmeldebildschirms", "Images et couleurs de l'écran d'accueil", "Imágenes y colores de la pantalla de inicio"),
46: ("Pictures and colours of the credit display", "Bilder und Farben der Guthabenanzeige", "Images et couleurs de l'affichage du crédit", "Imágenes y colores del saldo"),
47: ("Title strip", "Titelleiste", "Bandeau de titre", "Franja de título"),
51: ("Content area", "Inhaltsbereich", "Zone de contenu", "Área de contenido"),
48: ("Background picture:", "Hintergrundbild:", "Image de fond :", "Imagen de fondo:"),
52: ("Background picture:", "Hintergrundbild:", "Image de fond :", "Imagen de fondo:"),
49: ("Text colour:", "Schriftfarbe:", "Couleur du texte :", "Color del texto:"),
53: ("Text colour:", "Schriftfarbe:", "Couleur du texte :", "Color del texto:"),
50: ("Company logo:", "Firmenlogo:", "Logo de l'entreprise :", "Logotipo de la empresa:"),
54: ("Terms of use:", "Nutzungsbedingungen:", "Conditions d'utilisation :", "Condiciones de uso:"),
55: ("Edit...", "Bearbeiten...", "Modifier...", "Editar..."),
56: ("Logon screen", "Anmeldebildschirm", "Écran d'accueil", "Pantalla de inicio"),
57: ("Credit display", "Guthabenanzeige", "Affichage du crédit", "Saldo"),
72: ("Languages", "Sprachen", "Langues", "Idiomas"),
73: ("Default language:", "Standardsprache:", "Langue par défaut :", "Idioma predeterminado:"),
74: ("Show the language flags", "Sprachflaggen anzeigen", "Afficher les drapeaux des langues", "Mostrar las banderas de idioma"),
75: ("Currency", "Währung", "Devise", "Moneda"),
76: ("Symbol:", "Symbol:", "Symbole :", "Símbolo:"),
77: ("Decimal places:", "Nachkommastellen:", "Décimales :", "Decimales:"),
78: ("Format:", "Format:", "Format :", "Formato:"),
79: ("Preview:", "Vorschau:", "Aperçu :", "Vista previa:"),
80: ("Receipt text", "Belegtext", "Texte du reçu", "Texto del recibo"),
81: ("Up to four lines above and below the code.", "Bis zu vier Zeilen über und unter dem Code.", "Jusqu'à quatre lignes au-dessus et au-dessous du code.", "Hasta cuatro líneas encima y debajo del código."),
82: ("Header:", "Kopfzeilen:", "En-tête :", "Encabezado:"),
83: ("Footer:", "Fußzeilen:", "Pied :", "Pie:"),
84: ("Receipt printer", "Belegdrucker", "Imprimante des reçus", "Impresora de recibos"),
85: ("The printer on which the kiosk prints the code receipts.", "Der Drucker, auf dem der Kiosk die Codebelege druckt.", "L'imprimante sur laquelle le kiosque imprime les reçus.", "La impresora en la que el quiosco imprime los recibos."),
86: ("Printer:", "Drucker:", "Imprimante :", "Impresora:"),
87: ("Paper width (mm):", "Papierbreite (mm):", "Largeur du papier (mm) :", "Ancho del papel (mm):"),
88: ("Print sample", "Probedruck", "Imprimer un exemple", "Imprimir muestra"),
89: ("Preview", "Vorschau", "Aperçu", "Vista previa"),
90: ("Virtual payment device", "Virtuelles Zahlungsgerät", "Paiement virtuel", "Pago virtual"),
91: ("Coin acceptor", "Münzprüfer", "Monnayeur", "Monedero"),
92: ("Note validator", "Banknotenprüfer", "Lecteur de billets", "Lector de billetes"),
93: ("Virtual payment device", "Virtuelles Zahlungsgerät", "Paiement virtuel", "Pago virtual"),
94: ("The customer chooses an amount, which the staff collect at the counter.", "Der Kunde wählt einen Betrag, den das Personal an der Theke kassiert.", "Le client choisit un montant, encaissé au comptoir.", "El cliente elige un importe que se cobra en el mostrador."),
95: ("Use the virtual payment device", "Virtuelles Zahlungsgerät verwenden", "Utiliser le paiement virtuel", "Usar el pago virtual"),
96: ("Minimum amount:", "Mindestbetrag:", "Montant minimum :", "Importe mínimo:"),
97: ("Allow topping up credit", "Guthaben aufladen erlauben", "Permettre de recharger le crédit", "Permitir recargar saldo"),
98: ("Maximum amount:", "Höchstbetrag:", "Montant maximum :", "Importe máximo:"),
99: ("Step:", "Schrittweite:", "Pas :", "Paso:"),
100: ("Use the coin acceptor", "Münzprüfer verwenden", "Utiliser le monnayeur", "Usar el monedero"),
101: ("Coin acceptor", "Münzprüfer", "Monnayeur", "Monedero"),
108: ("Use the note validator", "Banknotenprüfer verwenden", "Utiliser le lecteur de billets", "Usar el lector de billetes"),
109: ("Note validator", "Banknotenprüfer", "Lecteur de billets", "Lector de billetes"),
102: ("Port:", "Anschluss:", "Port :", "Puerto:"),
103: ("Test", "Testen", "Tester", "Probar"),
116: ("Stop test", "Test beenden", "Arrêter le test", "Detener la prueba"),
104: ("Coin", "Münze", "Pièce", "Moneda"),
110: ("Note", "Schein", "Billet", "Billete"),
105: ("Value", "Wert", "Valeur", "Valor"),
106: ("Channel", "Kanal", "Canal", "Canal"),
107: ("Last channel:", "Letzter Kanal:", "Dernier canal :", "Último canal:"),
111: ("Last channel:", "Letzter Kanal:", "Dernier canal :", "Último canal:"),
117: ("Test running: insert a coin or note", "Test läuft: Münze oder Schein einwerfen", "Test en cours : insérez une pièce ou un billet", "Prueba en marcha: introduzca una moneda o un billete"),
118: ("The port cannot be opened", "Der Anschluss lässt sich nicht öffnen", "Le port ne peut pas être ouvert", "No se puede abrir el puerto"),
119: ("The device does not answer", "Das Gerät antwortet nicht", "L'appareil ne répond pas", "El aparato no responde"),
120: ("The coin acceptor's credit cannot be read", "Das Guthaben des Münzprüfers lässt sich nicht lesen", "Le crédit du monnayeur ne peut pas être lu", "No se puede leer el crédito del monedero"),
121: ("The note validator's credit cannot be read", "Das Guthaben des Banknotenprüfers lässt sich nicht lesen", "Le crédit du lecteur de billets ne peut pas être lu", "No se puede leer el crédito del lector de billetes"),
60: ("Thin client", "Thin Client", "Client léger", "Cliente ligero"),
61: ("On a thin client the identity is combined with the user's name, so each user counts as a terminal of its own.",
     "Auf einem Thin Client wird die Kennung mit dem Benutzernamen verknüpft; jeder Benutzer zählt als eigenes Terminal.",
     "Sur un client léger, l'identité est combinée au nom de l'utilisateur : chaque utilisateur compte comme un terminal.",
     "En un cliente ligero la identidad se combina con el nombre del usuario: cada usuario cuenta como un terminal."),
62: ("Thin-client mode", "Thin-Client-Modus", "Mode client léger", "Modo cliente ligero"),
63: ("Terminal identity", "Terminalkennung", "Identité du terminal", "Identidad del terminal"),
64: ("The server knows this terminal by this identity. A new one makes it a new terminal for the server.",
     "Der Server kennt das Terminal unter dieser Kennung. Eine neue Kennung macht es für den Server zu einem neuen Terminal.",
     "Le serveur connaît ce terminal sous cette identité. Une nouvelle identité en fait un nouveau terminal.",
     "El servidor conoce este terminal por esta identidad. Una nueva lo convierte en un terminal nuevo."),
65: ("New identity", "Neue Kennung", "Nouvelle identité", "Nueva identidad"),
66: ("Quaylo runs a self-service terminal: coins and notes in, a printed access code out.",
     "Quaylo betreibt ein Selbstbedienungsterminal: Münzen und Scheine hinein, ein gedruckter Zugangscode heraus.",
     "Quaylo fait fonctionner un terminal libre-service : des pièces et des billets, un code d'accès imprimé.",
     "Quaylo hace funcionar un terminal de autoservicio: monedas y billetes, un código de acceso impreso."),
67: ("The settings take effect when the kiosk program starts next.", "Die Einstellungen gelten beim nächsten Start des Kioskprogramms.", "Les réglages s'appliquent au prochain démarrage du kiosque.", "Los ajustes se aplican al próximo inicio del quiosco."),
112: ("Code:", "Code:", "Code :", "Código:"),
113: ("Value:", "Wert:", "Valeur :", "Valor:"),
13: ("The two passwords differ.", "Die beiden Passwörter stimmen nicht überein.", "Les deux mots de passe diffèrent.", "Las dos contraseñas no coinciden."),
14: ("Please choose a hot key.", "Bitte ein Tastenkürzel wählen.", "Veuillez choisir un raccourci.", "Elija un atajo."),
15: ("Please enter the server's name or address.", "Bitte Namen oder Adresse des Servers eingeben.", "Veuillez saisir le nom ou l'adresse du serveur.", "Introduzca el nombre o la dirección del servidor."),
16: ("Only an administrator may change the terminal's settings.", "Nur ein Administrator darf die Einstellungen des Terminals ändern.", "Seul un administrateur peut modifier les réglages du terminal.", "Solo un administrador puede cambiar los ajustes del terminal."),
18: ("The settings are saved. Restart the computer now, so that the kiosk program starts?", "Die Einstellungen sind gespeichert. Den Computer jetzt neu starten, damit das Kioskprogramm startet?", "Les réglages sont enregistrés. Redémarrer l'ordinateur maintenant pour lancer le kiosque ?", "Los ajustes están guardados. ¿Reiniciar el ordenador ahora para iniciar el quiosco?"),
19: ("The kiosk program is running. Please end it before changing its settings.", "Das Kioskprogramm läuft. Bitte beenden Sie es, bevor Sie die Einstellungen ändern.", "Le programme du kiosque est en cours. Quittez-le avant de modifier ses réglages.", "El programa del quiosco está en marcha. Ciérrelo antes de cambiar sus ajustes."),
42: ("The settings could not be stored.", "Die Einstellungen konnten nicht gespeichert werden.", "Les réglages n'ont pas pu être enregistrés.", "No se han podido guardar los ajustes."),
122: ("The password may only hold letters, digits and signs of the Western European character set.", "Das Passwort darf nur Buchstaben, Ziffern und Zeichen des westeuropäischen Zeichensatzes enthalten.", "Le mot de passe ne peut contenir que des lettres, chiffres et signes du jeu de caractères d'Europe occidentale.", "La contraseña solo puede contener letras, cifras y signos del juego de caracteres de Europa occidental."),
124: ("Server found:", "Gefundener Server:", "Serveur trouvé :", "Servidor encontrado:"),
125: ("none yet", "noch keiner", "aucun pour l'instant", "ninguno todavía"),
126: ("Forget", "Vergessen", "Oublier", "Olvidar"),
123: ("The administrator password is empty: anyone who presses the hot key and Enter ends the kiosk program.", "Das Administratorpasswort ist leer: Wer das Tastenkürzel und die Eingabetaste drückt, beendet das Kioskprogramm.", "Le mot de passe administrateur est vide : quiconque appuie sur le raccourci puis Entrée quitte le kiosque.", "La contraseña de administrador está vacía: cualquiera que pulse el atajo y Intro cierra el quiosco."),
}
S2 = {
1: ("Cancel", "Abbrechen", "Annuler", "Cancelar"),
2: ("Yes", "Ja", "Oui", "Sí"),
3: ("No", "Nein", "Non", "No"),
4: ("Question", "Frage", "Question", "Pregunta"),
5: ("Error", "Fehler", "Erreur", "Error"),
6: ("Message", "Nachricht", "Message", "Mensaje"),
7: ("Information", "Information", "Information", "Información"),
}
LANGUAGES = ["English", "Deutsch", "Français", "Español"]

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "ConfigLanguages")


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, language in enumerate(LANGUAGES):
        lines = ["; %s texts of the configuration editor: section 1 the window and its messages, "
                 "section 2 the message box" % language, "[1]"]
        lines += ["%d=%s" % (key, S1[key][i]) for key in sorted(S1)]
        lines.append("[2]")
        lines += ["%d=%s" % (key, S2[key][i]) for key in sorted(S2)]
        with open(os.path.join(OUT, language), "wb") as file:
            file.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
        shutil.copy(os.path.join(HERE, "..", "Languages", language + ".ico"), os.path.join(OUT, language + ".ico"))


if __name__ == "__main__":
    main()
