<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** The receiver's own words in the four languages of the designer. */
final class Texts
{
    private const TEXTS = [
        'en' => [
            'thanks_title' => 'Thank you',
            'thanks' => 'Your message has been sent. Thank you.',
            'error_title' => 'The form could not be sent',
            'recipient' => 'This form cannot be sent: it names a recipient that this form mailer does not serve.',
            'captcha' => 'The security code was wrong or has expired. Please go back, load a new code and try again.',
            'file' => 'An attached file was too large, of a kind that is not accepted, or there were too many files. Please go back and check '
                . 'the files.',
            'too_large' => 'The form with its files was larger than this server accepts. Please go back and send smaller files.',
            'too_long' => 'The form\'s text was longer than this form mailer accepts. Please go back and shorten your entries.',
            'iplock' => 'Too many messages have been sent from your connection. Please try again later.',
            'malformed' => 'The form sent incomplete or unreadable data. Please go back and try again.',
            'unavailable' => 'The form mailer cannot take messages at the moment. Please try again later.',
            'not_set_up' => 'This form mailer is not set up yet, so it cannot take messages. Please let the site\'s owner know.',
            'cross_site' => 'This form was sent from a page on another site. This form mailer only takes the forms of its own site.',
            'method' => 'This address receives the posts of a form; it has nothing to show.',
            'back' => 'Please use your browser\'s back button to return to the form.',
            'back_to_form' => 'Back to the form',
            'default_subject' => 'Form message',
            'copy_subject' => 'Copy of your message',
            'copy_intro' => 'Thank you for your message. This is an automatic copy; please do not reply to it.',
            'copy_fields' => 'You sent the following entries:',
            'attachments' => 'Attached files',
            'ip_heading' => 'Sender details',
            'ip' => 'IP address',
            'browser' => 'Browser',
            'date' => 'Received',
        ],
        'de' => [
            'thanks_title' => 'Vielen Dank',
            'thanks' => 'Ihre Nachricht wurde gesendet. Vielen Dank.',
            'error_title' => 'Das Formular konnte nicht gesendet werden',
            'recipient' => 'Dieses Formular kann nicht gesendet werden: Es nennt einen Empfänger, den dieser Formmailer nicht bedient.',
            'captcha' => 'Der Sicherheitscode war falsch oder ist abgelaufen. Bitte gehen Sie zurück, laden Sie einen neuen Code und versuchen '
                . 'Sie es erneut.',
            'file' => 'Eine angehängte Datei war zu groß, von einer nicht angenommenen Art, oder es waren zu viele Dateien. Bitte gehen Sie '
                . 'zurück und prüfen Sie die Dateien.',
            'too_large' => 'Das Formular mit seinen Dateien war größer, als dieser Server annimmt. Bitte gehen Sie zurück und senden Sie '
                . 'kleinere Dateien.',
            'too_long' => 'Der Text des Formulars war länger, als dieser Formmailer annimmt. Bitte gehen Sie zurück und kürzen Sie Ihre Angaben.',
            'iplock' => 'Von Ihrer Verbindung wurden zu viele Nachrichten gesendet. Bitte versuchen Sie es später erneut.',
            'malformed' => 'Das Formular hat unvollständige oder unlesbare Daten gesendet. Bitte gehen Sie zurück und versuchen Sie es erneut.',
            'unavailable' => 'Der Formmailer kann im Moment keine Nachrichten annehmen. Bitte versuchen Sie es später erneut.',
            'not_set_up' => 'Dieser Formmailer ist noch nicht eingerichtet und kann keine Nachrichten annehmen. Bitte geben Sie dem Betreiber '
                . 'der Website Bescheid.',
            'cross_site' => 'Dieses Formular wurde von einer Seite einer anderen Website gesendet. Dieser Formmailer nimmt nur die Formulare '
                . 'seiner eigenen Website an.',
            'method' => 'Diese Adresse nimmt die Daten eines Formulars entgegen; sie hat nichts anzuzeigen.',
            'back' => 'Mit der Zurück-Taste Ihres Browsers kommen Sie zum Formular zurück.',
            'back_to_form' => 'Zurück zum Formular',
            'default_subject' => 'Formularnachricht',
            'copy_subject' => 'Kopie Ihrer Nachricht',
            'copy_intro' => 'Vielen Dank für Ihre Nachricht. Dies ist eine automatische Kopie; bitte antworten Sie nicht darauf.',
            'copy_fields' => 'Sie haben folgende Angaben gesendet:',
            'attachments' => 'Angehängte Dateien',
            'ip_heading' => 'Angaben zum Absender',
            'ip' => 'IP-Adresse',
            'browser' => 'Browser',
            'date' => 'Empfangen',
        ],
        'fr' => [
            'thanks_title' => 'Merci',
            'thanks' => 'Votre message a été envoyé. Merci.',
            'error_title' => 'Le formulaire n\'a pas pu être envoyé',
            'recipient' => 'Ce formulaire ne peut pas être envoyé : il désigne un destinataire que ce script ne dessert pas.',
            'captcha' => 'Le code de sécurité était faux ou a expiré. Veuillez revenir en arrière, charger un nouveau code et réessayer.',
            'file' => 'Un fichier joint était trop grand, d\'un type non accepté, ou les fichiers étaient trop nombreux. Veuillez revenir en '
                . 'arrière et vérifier les fichiers.',
            'too_large' => 'Le formulaire et ses fichiers dépassaient la taille acceptée par ce serveur. Veuillez revenir en arrière et envoyer '
                . 'des fichiers plus petits.',
            'too_long' => 'Le texte du formulaire dépassait la longueur acceptée par ce script. Veuillez revenir en arrière et raccourcir vos '
                . 'saisies.',
            'iplock' => 'Trop de messages ont été envoyés depuis votre connexion. Veuillez réessayer plus tard.',
            'malformed' => 'Le formulaire a envoyé des données incomplètes ou illisibles. Veuillez revenir en arrière et réessayer.',
            'unavailable' => 'Le script ne peut pas recevoir de messages pour le moment. Veuillez réessayer plus tard.',
            'not_set_up' => 'Ce script n\'est pas encore configuré et ne peut pas recevoir de messages. Veuillez prévenir le responsable du site.',
            'cross_site' => 'Ce formulaire a été envoyé depuis une page d\'un autre site. Ce script ne reçoit que les formulaires de son propre '
                . 'site.',
            'method' => 'Cette adresse reçoit les envois d\'un formulaire ; elle n\'a rien à afficher.',
            'back' => 'Utilisez le bouton Retour de votre navigateur pour revenir au formulaire.',
            'back_to_form' => 'Retour au formulaire',
            'default_subject' => 'Message de formulaire',
            'copy_subject' => 'Copie de votre message',
            'copy_intro' => 'Merci pour votre message. Ceci est une copie automatique ; merci de ne pas y répondre.',
            'copy_fields' => 'Vous avez envoyé les informations suivantes :',
            'attachments' => 'Fichiers joints',
            'ip_heading' => 'Informations sur l\'expéditeur',
            'ip' => 'Adresse IP',
            'browser' => 'Navigateur',
            'date' => 'Reçu le',
        ],
        'it' => [
            'thanks_title' => 'Grazie',
            'thanks' => 'Il tuo messaggio è stato inviato. Grazie.',
            'error_title' => 'Impossibile inviare il modulo',
            'recipient' => 'Questo modulo non può essere inviato: indica un destinatario che questo script non serve.',
            'captcha' => 'Il codice di sicurezza era errato o è scaduto. Torna indietro, carica un nuovo codice e riprova.',
            'file' => 'Un file allegato era troppo grande, di un tipo non accettato, oppure i file erano troppi. Torna indietro e controlla i file.',
            'too_large' => 'Il modulo con i suoi file superava la dimensione accettata da questo server. Torna indietro e invia file più piccoli.',
            'too_long' => 'Il testo del modulo superava la lunghezza accettata da questo script. Torna indietro e accorcia i dati inseriti.',
            'iplock' => 'Dalla tua connessione sono stati inviati troppi messaggi. Riprova più tardi.',
            'malformed' => 'Il modulo ha inviato dati incompleti o illeggibili. Torna indietro e riprova.',
            'unavailable' => 'Lo script non può ricevere messaggi in questo momento. Riprova più tardi.',
            'not_set_up' => 'Questo script non è ancora configurato e non può ricevere messaggi. Avvisa il gestore del sito.',
            'cross_site' => 'Questo modulo è stato inviato da una pagina di un altro sito. Questo script accetta solo i moduli del proprio sito.',
            'method' => 'Questo indirizzo riceve gli invii di un modulo; non ha nulla da mostrare.',
            'back' => 'Usa il pulsante Indietro del browser per tornare al modulo.',
            'back_to_form' => 'Torna al modulo',
            'default_subject' => 'Messaggio dal modulo',
            'copy_subject' => 'Copia del tuo messaggio',
            'copy_intro' => 'Grazie per il tuo messaggio. Questa è una copia automatica; non rispondere.',
            'copy_fields' => 'Hai inviato i seguenti dati:',
            'attachments' => 'File allegati',
            'ip_heading' => 'Dati del mittente',
            'ip' => 'Indirizzo IP',
            'browser' => 'Browser',
            'date' => 'Ricevuto',
        ],
    ];

    public function __construct(private readonly string $language)
    {
    }

    public function language(): string
    {
        return isset(self::TEXTS[$this->language]) ? $this->language : 'en';
    }

    public function get(string $id): string
    {
        return self::TEXTS[$this->language()][$id] ?? self::TEXTS['en'][$id] ?? $id;
    }
}
