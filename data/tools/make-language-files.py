#!/usr/bin/env python3
"""Writes the kiosk's language files (data/Languages/<Language>) from the table below.

Sections are windows, keys are items; the German texts are the windows' design texts. The files
are Windows-1252 with CR LF, as the kiosk reads them. Run it after editing a text:
    python3 data/tools/make-language-files.py
"""
import os

LANGUAGES = ["English", "Deutsch", "Français", "Español"]

# (section, key): (English, Deutsch, Français, Español)
TEXTS = {
    # 1: session bar and its menu
    (1, 1): ("Send a message", "Mitteilung  senden", "Envoyer un message", "Enviar un mensaje"),
    (1, 2): ("Order", "Bestellung aufgeben ", "Commander", "Hacer un pedido"),
    (1, 3): ("Print jobs", "Druckaufträgen", "Impressions", "Trabajos de impresión"),
    (1, 4): ("Language", "Sprache", "Langue", "Idioma"),
    (1, 5): ("Menu", "Menu", "Menu", "Menú"),
    (1, 6): ("Log out", "Ausloggen", "Se déconnecter", "Cerrar sesión"),
    (1, 7): ("Do you really want to end your session?", "Wollen Sie Ihre Sitzung wirklich beenden?",
             "Voulez-vous vraiment terminer votre session ?", "¿Desea realmente terminar su sesión?"),
    (1, 8): ("Top up credit", "Guthaben aufladen", "Recharger le crédit", "Recargar saldo"),
    (1, 9): ("Status", "Status", "État", "Estado"),
    (1, 10): ("Edit account", "Benutzerdaten bearbeiten", "Modifier le compte", "Editar la cuenta"),
    # 2: server error messages
    (2, 1): ("The user name is not known.", "Der Benutzername ist unbekannt.", "Le nom d'utilisateur est inconnu.", "El nombre de usuario no existe."),
    (2, 2): ("The password is wrong.", "Das Passwort ist falsch.", "Le mot de passe est faux.", "La contraseña es incorrecta."),
    (2, 3): ("The code is not valid.", "Der Code ist ungültig.", "Le code n'est pas valable.", "El código no es válido."),
    (2, 4): ("The credit is too low.", "Das Guthaben reicht nicht aus.", "Le crédit est insuffisant.", "El crédito es insuficiente."),
    (2, 5): ("This account is disabled.", "Dieses Konto ist gesperrt.", "Ce compte est bloqué.", "Esta cuenta está bloqueada."),
    (2, 6): ("This account has expired.", "Dieses Konto ist abgelaufen.", "Ce compte a expiré.", "Esta cuenta ha caducado."),
    (2, 7): ("This account is in use on another terminal.", "Dieses Konto ist an einem anderen Terminal angemeldet.",
             "Ce compte est utilisé sur un autre poste.", "Esta cuenta está en uso en otro terminal."),
    (2, 8): ("The code's credit is too low.", "Das Guthaben des Codes reicht nicht aus.", "Le crédit du code est insuffisant.", "El crédito del código es insuficiente."),
    (2, 9): ("This code is disabled.", "Dieser Code ist gesperrt.", "Ce code est bloqué.", "Este código está bloqueado."),
    (2, 10): ("This code has expired.", "Dieser Code ist abgelaufen.", "Ce code a expiré.", "Este código ha caducado."),
    (2, 11): ("This code is in use on another terminal.", "Dieser Code ist an einem anderen Terminal angemeldet.",
              "Ce code est utilisé sur un autre poste.", "Este código está en uso en otro terminal."),
    (2, 12): ("This user name is already taken.", "Dieser Benutzername ist bereits vergeben.", "Ce nom d'utilisateur existe déjà.", "Este nombre de usuario ya existe."),
    # 3: logon screen; 26 and 27 also the receipt labels
    (3, 12): ("This terminal still has to be settled~n~please ask the staff",
              "Dieser Terminal muss noch abgerchnet werden~n~, wenden Sie sich bitte an Ihrem Service Personal",
              "Ce poste doit encore être réglé~n~veuillez vous adresser au personnel",
              "Este terminal aún debe liquidarse~n~por favor, diríjase al personal"),
    (3, 13): ("There is no connection to the server~n~please wait until it is restored...",
              "Es besteht keine Verbindung zum Server, bitte ~n~warten Sie bis die Verbindung wieder hergestellt ist...",
              "Pas de connexion au serveur~n~veuillez patienter...", "No hay conexión con el servidor~n~espere por favor..."),
    (3, 14): ("This terminal is temporarily~n~out of service", "Dieser Terminal ist vorübergehend ~n~ausser Betrieb",
              "Ce poste est temporairement~n~hors service", "Este terminal está temporalmente~n~fuera de servicio"),
    (3, 15): ("Removable media are not allowed~n~on this terminal", "Wechselmedien sind für diesen Terminal~n~verboten",
              "Les supports amovibles sont interdits~n~sur ce poste", "Los soportes extraíbles no están permitidos~n~en este terminal"),
    (3, 20): ("Quaylo", "Quaylo", "Quaylo", "Quaylo"),
    (3, 21): ("Create and print a prepaid code", "Prepaid-Code Erstellen und Drucken", "Créer et imprimer un code prépayé", "Crear e imprimir un código prepago"),
    (3, 22): ("Simply insert the amount you want, then press~n~the button \"Create code\"",
              "Werfen Sie einfach den gewünschten Betrag ein, und drücken ~n~Sie anschliessend auf die Schaltfläche  \"Code Erstellen\"",
              "Insérez le montant souhaité, puis appuyez~n~sur le bouton « Créer le code »",
              "Introduzca el importe deseado y pulse~n~el botón «Crear código»"),
    (3, 23): ("Choose the amount with + and -, then press~n~the button \"Create code\"",
              "Wählen Sie den Betrag mit + und -, und drücken ~n~Sie anschliessend auf die Schaltfläche  \"Code Erstellen\"",
              "Choisissez le montant avec + et -, puis appuyez~n~sur le bouton « Créer le code »",
              "Elija el importe con + y -, y pulse~n~el botón «Crear código»"),
    (3, 24): ("Please ask the staff for a prepaid code", "Bitte wenden Sie sich für einen Prepaid-Code an das Personal",
              "Veuillez demander un code prépayé au personnel", "Pida un código prepago al personal"),
    (3, 25): ("Create code", "Code Erstellen", "Créer le code", "Crear código"),
    (3, 26): ("Code:", "Code:", "Code :", "Código:"),
    (3, 27): ("Value:", "Wert:", "Valeur :", "Valor:"),
    (3, 28): ("This terminal takes no money at the moment~n~please ask the staff",
              "Dieser Terminal nimmt im Moment kein Geld an~n~, wenden Sie sich bitte an Ihrem Service Personal",
              "Ce poste n'accepte pas d'argent pour le moment~n~veuillez vous adresser au personnel",
              "Este terminal no acepta dinero en este momento~n~por favor, diríjase al personal"),
    # 4: message box
    (4, 1): ("Cancel", "Abbrechen", "Annuler", "Cancelar"),
    (4, 2): ("Yes", "Ja", "Oui", "Sí"),
    (4, 3): ("No", "Nein", "Non", "No"),
    (4, 4): ("Question", "Frage", "Question", "Pregunta"),
    (4, 5): ("Error", "Fehler", "Erreur", "Error"),
    (4, 6): ("Message", "Mitteilung", "Message", "Mensaje"),
    (4, 7): ("Note", "Hinweis", "Remarque", "Aviso"),
    # 5: message to the staff
    (5, 1): ("Send a message to the staff", "Mitteilung an Personal schicken", "Envoyer un message au personnel", "Enviar un mensaje al personal"),
    (5, 2): ("Your message", "Ihre Mitteilung", "Votre message", "Su mensaje"),
    (5, 3): ("Send", "Senden", "Envoyer", "Enviar"),
    (5, 4): ("Close", "Schliessen", "Fermer", "Cerrar"),
    # 6: order window
    (6, 1): ("All groups", "Alle Warengruppen", "Tous les groupes", "Todos los grupos"),
    (6, 2): ("Place an order", "Bestellung aufgeben", "Passer une commande", "Hacer un pedido"),
    (6, 3): ("Product group:", "Warengruppe:", "Groupe :", "Grupo:"),
    (6, 4): ("Product", "Artikel", "Article", "Artículo"),
    (6, 6): ("Price", "Preis", "Prix", "Precio"),
    (6, 8): ("Product", "Artikel", "Article", "Artículo"),
    (6, 9): ("Quantity", "Anzahl", "Quantité", "Cantidad"),
    (6, 10): ("Total", "Summe", "Total", "Total"),
    (6, 12): ("Total", "Total", "Total", "Total"),
    (6, 13): ("Order", "Bestellen", "Commander", "Pedir"),
    (6, 14): ("Close", "Schliessen", "Fermer", "Cerrar"),
    (6, 15): ("Choose products", "Artikelauswahl", "Choix des articles", "Selección de artículos"),
    (6, 16): ("Your order", "Bestellung", "Votre commande", "Su pedido"),
    (6, 17): ("Add", "Hinzufügen", "Ajouter", "Añadir"),
    # 7: print jobs
    (7, 1): ("Confirm print jobs", "Druckaufträgen bestätigen", "Confirmer les impressions", "Confirmar impresiones"),
    (7, 2): ("Print", "Drucken", "Imprimer", "Imprimir"),
    (7, 3): ("Cancel", "Abbrechen", "Annuler", "Cancelar"),
    (7, 4): ("Printer", "Druckername", "Imprimante", "Impresora"),
    (7, 5): ("Document", "Documentname", "Document", "Documento"),
    (7, 6): ("Pages", "Seiten", "Pages", "Páginas"),
    (7, 7): ("Price", "Preis", "Prix", "Precio"),
    (7, 8): ("Close", "Schliessen", "Fermer", "Cerrar"),
    # 8: credit warning
    (8, 1): ("Warning", "Warnung", "Avertissement", "Aviso"),
    (8, 2): ("Your credit lasts for", "Ihr Guthaben reicht noch für", "Votre crédit suffit encore pour", "Su crédito alcanza para"),
    (8, 3): ("Please top up your credit.", "Bitte Sorgen für Guthaben.", "Veuillez recharger votre crédit.", "Por favor, recargue su crédito."),
    (8, 4): ("Close window", "Fenster Schliessen", "Fermer la fenêtre", "Cerrar la ventana"),
    (8, 5): ("minutes and", "Minuten und", "minutes et", "minutos y"),
    (8, 6): ("seconds.", "Sekunden.", "secondes.", "segundos."),
    # 9: terminate dialog
    (9, 1): ("End Mervane", "Mervane beenden", "Quitter Mervane", "Salir de Mervane"),
    (9, 2): ("Please choose an action and enter the password:", "Bitte Vorgang wählen und Passwort eingeben:",
             "Veuillez choisir une action et saisir le mot de passe :", "Elija una acción e introduzca la contraseña:"),
    (9, 3): ("! Wrong password. Please try again.", "! Passwort ungültig. Versuchen Sie es bitte erneut.",
             "! Mot de passe incorrect. Veuillez réessayer.", "! Contraseña incorrecta. Inténtelo de nuevo."),
    (9, 4): ("Password:", "Passwort:", "Mot de passe :", "Contraseña:"),
    (9, 5): ("End Mervane", "Mervane beenden", "Quitter Mervane", "Salir de Mervane"),
    (9, 6): ("Shut the computer down", "Computer herunterfahren", "Arrêter l'ordinateur", "Apagar el ordenador"),
    (9, 7): ("Restart the computer", "Computer neustarten", "Redémarrer l'ordinateur", "Reiniciar el ordenador"),
    (9, 8): ("Log off the user", "Windows-Benutzer abmelden", "Déconnecter l'utilisateur", "Cerrar la sesión del usuario"),
    (9, 9): ("Close", "Schliessen", "Fermer", "Cerrar"),
    (9, 10): ("Run", "Ausführen", "Exécuter", "Ejecutar"),
    (9, 11): ("! Too many wrong passwords. Please wait %1 s.", "! Zu viele ungültige Passwörter. Bitte %1 s warten.",
              "! Trop de mots de passe incorrects. Veuillez patienter %1 s.", "! Demasiadas contraseñas incorrectas. Espere %1 s."),
    # 10: top-up window
    (10, 1): ("Top up credit", "Guthaben aufladen", "Recharger le crédit", "Recargar saldo"),
    (10, 3): ("Prepaid code", "Prepaid-Code", "Code prépayé", "Código prepago"),
    (10, 4): ("Redeem", "Einlösen", "Utiliser", "Canjear"),
    (10, 5): ("Close", "Schliessen", "Fermer", "Cerrar"),
    (10, 6): ("User name:", "Benutzername:", "Nom d'utilisateur :", "Nombre de usuario:"),
    (10, 7): ("Current credit:", "Aktuelles Guthaben:", "Crédit actuel :", "Saldo actual:"),
    # 11: status window
    (11, 1): ("Session:", "Sitzung:", "Session :", "Sesión:"),
    (11, 2): ("Start:", "Start:", "Début :", "Inicio:"),
    (11, 3): ("Time used:", "Verbrauchte Zeit:", "Temps utilisé :", "Tiempo usado:"),
    (11, 4): ("Time left:", "Verbeleibende Zeit:", "Temps restant :", "Tiempo restante:"),
    (11, 5): ("Starting credit:", "Start-Guthaben:", "Crédit initial :", "Saldo inicial:"),
    (11, 6): ("Current credit:", "Aktuelles Guthaben:", "Crédit actuel :", "Saldo actual:"),
    (11, 7): ("Amount due:", "Zu zahlender Betrag:", "Montant dû :", "Importe a pagar:"),
    (11, 8): ("Transactions", "Buchungsübersicht", "Opérations", "Movimientos"),
    (11, 9): ("Close", "Schliessen", "Fermer", "Cerrar"),
    (11, 10): ("Pay afterwards", "Nachzahlung", "Paiement après", "Pago posterior"),
    (11, 11): ("Prepaid", "Vorauszahlung", "Prépayé", "Prepago"),
    (11, 12): ("User account", "Benutzerkonto", "Compte", "Cuenta"),
    (11, 13): ("Code", "Code", "Code", "Código"),
    (11, 14): ("Guest", "Gast", "Invité", "Invitado"),
    (11, 15): ("Staff", "Mitarbeiter", "Personnel", "Personal"),
    (11, 16): ("Credit", "Guthaben", "Crédit", "Crédito"),
    (11, 17): ("Minutes", "Minuten", "Minutes", "Minutos"),
    (11, 18): ("Print", "Druck", "Impression", "Impresión"),
    (11, 19): ("Code", "Code", "Code", "Código"),
    (11, 20): ("Application", "Anwendung", "Application", "Aplicación"),
    (11, 21): ("Web address", "Webadresse", "Adresse web", "Dirección web"),
    (11, 22): ("Credit transfer", "Guthabenübertrag", "Transfert de crédit", "Transferencia de crédito"),
    (11, 23): ("Status", "Status", "État", "Estado"),
    # 12: account window
    (12, 1): ("User name:", "Benutzername:", "Nom d'utilisateur :", "Nombre de usuario:"),
    (12, 2): ("Password:", "Passwort:", "Mot de passe :", "Contraseña:"),
    (12, 3): ("Repeat the password", "Passwortwiederholung", "Répéter le mot de passe", "Repetir la contraseña"),
    (12, 4): ("Cancel", "Abbrechen", "Annuler", "Cancelar"),
    (12, 5): ("Change password", "Passwort wechseln", "Changer le mot de passe", "Cambiar la contraseña"),
    (12, 6): ("First name:", "Vorname:", "Prénom :", "Nombre:"),
    (12, 7): ("Last name:", "Nachname:", "Nom :", "Apellidos:"),
    (12, 8): ("Address:", "Adresse:", "Adresse :", "Dirección:"),
    (12, 9): ("Postcode/town:", "PLZ/Ort:", "Code postal/ville :", "C.P./ciudad:"),
    (12, 10): ("Phone:", "Tel:", "Tél. :", "Tel.:"),
    (12, 11): ("Date of birth:", "Geburtsdatum:", "Date de naissance :", "Fecha de nacimiento:"),
    (12, 12): ("Email:", "Email:", "E-mail :", "Correo:"),
    (12, 13): ("Save", "Speichern", "Enregistrer", "Guardar"),
    (12, 14): ("Cancel", "Abbrechen", "Annuler", "Cancelar"),
    (12, 16): ("Edit account", "Benutzerdaten bearbeiten", "Modifier le compte", "Editar la cuenta"),
    (12, 17): ("The two passwords differ.", "Die beiden Passwörter stimmen nicht überein.",
               "Les deux mots de passe diffèrent.", "Las dos contraseñas no coinciden."),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Languages")
    for index, language in enumerate(LANGUAGES):
        lines = [f"; {language} texts of the kiosk: one section per window, one key per item"]
        section = None
        for (sec, key) in sorted(TEXTS):
            if sec != section:
                lines.append(f"[{sec}]")
                section = sec
            lines.append(f"{key}={TEXTS[(sec, key)][index]}")
        with open(os.path.join(folder, language), "w", encoding="cp1252", newline="\r\n") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
