<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/** Writes a mail's body as html, plain text or xml. */
final class MailBodyBuilder
{
    public function __construct(private readonly Texts $texts)
    {
    }

    /** @return array{body: string, altBody: string, contentType: string} */
    public function build(string $format, MailContent $content): array
    {
        return match ($format) {
            'html' => ['body' => $this->html($content), 'altBody' => $this->plain($content), 'contentType' => 'text/html'],
            'xml' => ['body' => $this->xml($content), 'altBody' => '', 'contentType' => 'text/xml'],
            default => ['body' => $this->plain($content), 'altBody' => '', 'contentType' => 'text/plain'],
        };
    }

    public function plain(MailContent $c): string
    {
        $out = '';
        if ($c->mailText !== '') {
            $out .= $c->mailText . "\n\n";
        }
        foreach ($c->fields as [$name, $value]) {
            $out .= $name . ': ' . self::indentFollowingLines($value) . "\n";
        }
        if ($c->attachments !== []) {
            $out .= "\n" . $this->texts->get('attachments') . ":\n";
            foreach ($c->attachments as [$name, $size]) {
                $out .= '  ' . $name . ' (' . self::size($size) . ")\n";
            }
        }
        if ($c->senderDetails !== []) {
            $out .= "\n" . $this->texts->get('ip_heading') . ":\n";
            foreach ($c->senderDetails as [$label, $value]) {
                $out .= '  ' . $label . ': ' . $value . "\n";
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
        foreach ($c->fields as [$name, $value]) {
            $out .= '<tr><th align="left" valign="top">' . $e($name) . '</th><td>' . $br($value) . "</td></tr>\n";
        }
        $out .= "</table>\n";
        if ($c->attachments !== []) {
            $out .= '<p>' . $e($this->texts->get('attachments')) . ":</p>\n<ul>\n";
            foreach ($c->attachments as [$name, $size]) {
                $out .= '<li>' . $e($name) . ' (' . $e(self::size($size)) . ")</li>\n";
            }
            $out .= "</ul>\n";
        }
        if ($c->senderDetails !== []) {
            $out .= '<p>' . $e($this->texts->get('ip_heading')) . ":</p>\n<ul>\n";
            foreach ($c->senderDetails as [$label, $value]) {
                $out .= '<li>' . $e($label) . ': ' . $e($value) . "</li>\n";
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
        foreach ($c->fields as [$name, $value]) {
            $w->startElement('field');
            $w->writeAttribute('name', self::xmlText($name));
            $w->text(self::xmlText($value));
            $w->endElement();
        }
        $w->endElement();
        if ($c->attachments !== []) {
            $w->startElement('attachments');
            foreach ($c->attachments as [$name, $size]) {
                $w->startElement('attachment');
                $w->writeAttribute('name', self::xmlText($name));
                $w->writeAttribute('size', (string) $size);
                $w->endElement();
            }
            $w->endElement();
        }
        if ($c->senderDetails !== []) {
            $w->startElement('sender');
            foreach ($c->senderDetails as [$label, $value]) {
                $w->startElement('detail');
                $w->writeAttribute('name', self::xmlText($label));
                $w->text(self::xmlText($value));
                $w->endElement();
            }
            $w->endElement();
        }
        $w->endElement();
        $w->endDocument();
        return $w->outputMemory();
    }

    /** The plain list the sender's copy carries. */
    public function fieldList(array $fields): string
    {
        $out = '';
        foreach ($fields as [$name, $value]) {
            $out .= $name . ': ' . self::indentFollowingLines($value) . "\n";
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
