<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** Writes a mail's body as html, plain text or xml. */
final class MailBodyBuilder
{
    public function __construct(private readonly Texts $texts)
    {
    }

    public function build(MailFormat $format, MailContent $content): MailBody
    {
        return match ($format) {
            MailFormat::Html => new MailBody($this->html($content), $this->plain($content), 'text/html'),
            MailFormat::Xml => new MailBody($this->xml($content), '', 'text/xml'),
            MailFormat::Plain => new MailBody($this->plain($content), '', 'text/plain'),
        };
    }

    public function plain(MailContent $c): string
    {
        $out = '';
        if ($c->mailText !== '') {
            $out .= $c->mailText . "\n\n";
        }
        $out .= $this->fieldList($c->fields);
        if ($c->attachments !== []) {
            $out .= "\n" . $this->texts->get('attachments') . ":\n";
            foreach ($c->attachments as $attachment) {
                $out .= '  ' . $attachment->name . ' (' . self::size($attachment->size()) . ")\n";
            }
        }
        if ($c->senderDetails !== []) {
            $out .= "\n" . $this->texts->get('ip_heading') . ":\n";
            foreach ($c->senderDetails as $detail) {
                $out .= '  ' . $detail->name . ': ' . $detail->value . "\n";
            }
        }
        return $out;
    }

    public function html(MailContent $c): string
    {
        $e = static fn (string $s): string => htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE | ENT_HTML5, 'UTF-8');
        $br = static fn (string $s): string => nl2br($e($s), false);
        $out = "<!DOCTYPE html>\n<html lang=\"" . $this->texts->language() . "\">\n<head>\n<meta charset=\"utf-8\">\n"
            . '<title>' . $e($c->subject) . "</title>\n</head>\n<body style=\"font-family: sans-serif;\">\n";
        if ($c->mailText !== '') {
            $out .= '<p>' . $br($c->mailText) . "</p>\n";
        }
        $out .= "<table cellpadding=\"4\" cellspacing=\"0\" border=\"1\" style=\"border-collapse: collapse;\">\n";
        foreach ($c->fields as $field) {
            $out .= '<tr><th align="left" valign="top">' . $e($field->name) . '</th><td>' . $br($field->value) . "</td></tr>\n";
        }
        $out .= "</table>\n";
        if ($c->attachments !== []) {
            $out .= '<p>' . $e($this->texts->get('attachments')) . ":</p>\n<ul>\n";
            foreach ($c->attachments as $attachment) {
                $out .= '<li>' . $e($attachment->name) . ' (' . $e(self::size($attachment->size())) . ")</li>\n";
            }
            $out .= "</ul>\n";
        }
        if ($c->senderDetails !== []) {
            $out .= '<p>' . $e($this->texts->get('ip_heading')) . ":</p>\n<ul>\n";
            foreach ($c->senderDetails as $detail) {
                $out .= '<li>' . $e($detail->name) . ': ' . $e($detail->value) . "</li>\n";
            }
            $out .= "</ul>\n";
        }
        return $out . "</body>\n</html>\n";
    }

    public function xml(MailContent $c): string
    {
        $w = new \XMLWriter();
        $w->openMemory();
        $w->setIndent(true);
        $w->startDocument('1.0', 'UTF-8');
        $w->startElement('submission');
        $w->writeAttribute('form', $c->formId);
        $w->writeAttribute('received', gmdate('Y-m-d\TH:i:s\Z', $c->received));
        $w->writeElement('subject', self::xmlText($c->subject));
        if ($c->mailText !== '') {
            $w->writeElement('mailtext', self::xmlText($c->mailText));
        }
        $w->startElement('fields');
        foreach ($c->fields as $field) {
            $w->startElement('field');
            $w->writeAttribute('name', self::xmlText($field->name));
            $w->text(self::xmlText($field->value));
            $w->endElement();
        }
        $w->endElement();
        if ($c->attachments !== []) {
            $w->startElement('attachments');
            foreach ($c->attachments as $attachment) {
                $w->startElement('attachment');
                $w->writeAttribute('name', self::xmlText($attachment->name));
                $w->writeAttribute('size', (string) $attachment->size());
                $w->endElement();
            }
            $w->endElement();
        }
        if ($c->senderDetails !== []) {
            $w->startElement('sender');
            foreach ($c->senderDetails as $detail) {
                $w->startElement('detail');
                $w->writeAttribute('name', self::xmlText($detail->name));
                $w->text(self::xmlText($detail->value));
                $w->endElement();
            }
            $w->endElement();
        }
        $w->endElement();
        $w->endDocument();
        return $w->outputMemory();
    }

    /**
     * The plain list of the fields, as the plain mail and the sender's copy carry it.
     *
     * @param list<Field> $fields
     */
    public function fieldList(array $fields): string
    {
        $out = '';
        foreach ($fields as $field) {
            $out .= $field->name . ': ' . self::indentFollowingLines($field->value) . "\n";
        }
        return $out;
    }

    private static function indentFollowingLines(string $value): string
    {
        return str_replace("\n", "\n    ", $value);
    }

    /** Text XML 1.0 can hold: the decoder already removed controls; non-characters go too. */
    private static function xmlText(string $text): string
    {
        return preg_replace('~[\x00-\x08\x0B\x0C\x0E-\x1F]|\x{FFFE}|\x{FFFF}~u', '', $text) ?? '';
    }

    private static function size(int $bytes): string
    {
        return $bytes >= 1024 * 1024 ? sprintf('%.1f MB', $bytes / 1048576)
            : ($bytes >= 1024 ? sprintf('%.0f KB', $bytes / 1024) : $bytes . ' B');
    }
}
